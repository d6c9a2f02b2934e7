/*
 * PlanRectification flips the picked corners into image rows, averages them into a measured
 * upright rectangle, refuses degenerate input and derives a target of the reference's proportions
 * with the same height and centre, plus scales and millimetre sizes. RectifyPicture warps the read
 * picture from source to target and smooths it before saving; RectifyToReference runs the two and
 * commits the plan only once the copy exists.
 */
#include "document/picture/rectification.h"

#include "document/picture/picturefile.h"
#include "document/picture/smoothing.h"
#include "platform/messages.h"
#include "resources/stringids.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {
// Measured sides shorter than a pixel give no scale.
constexpr double MIN_MEASURED_SIDE = 1.0;
// Twice the area of a triangle of corners below which they count as on one line.
constexpr double MIN_DOUBLE_AREA = 1.0;
constexpr double MIN_SCALE = 0.1;
// The margin of the job's extents to the left of and below the picture.
constexpr double EXTENTS_MARGIN = 10.0;
// OpenCV puts the centre of pixel i at i; the drawn picture has it at i + 0.5.
constexpr float CENTRE_OFFSET = 0.5f;

// Both corner sets shift alike, so the warp uses OpenCV's pixel grid while still matching the
// picture as drawn.
CornerPoints ToPixelCentres(const CornerPoints& points)
{
    CornerPoints centred = points;
    for (cv::Point2f& p : centred)
        p -= cv::Point2f(CENTRE_OFFSET, CENTRE_OFFSET);
    return centred;
}

// Absolute cross product of b - a and c - a: a (0,0), b (2,0), c (0,3) give 6, twice the
// triangle's area of 3.
double DoubleArea(const cv::Point2f& a, const cv::Point2f& b, const cv::Point2f& c)
{
    return std::abs((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x));
}

bool HasCollinearCorners(const CornerPoints& p)
{
    return DoubleArea(p[0], p[1], p[2]) < MIN_DOUBLE_AREA || DoubleArea(p[0], p[1], p[3]) < MIN_DOUBLE_AREA ||
           DoubleArea(p[0], p[2], p[3]) < MIN_DOUBLE_AREA || DoubleArea(p[1], p[2], p[3]) < MIN_DOUBLE_AREA;
}
} // namespace

// Scales 2 and 3 give 0.5 mm per pixel; scales below 0.1 are lifted to it, so 0.05 gives 10.
double ComputePixelSize(double scaleX, double scaleY)
{
    return 1.0 / std::max(std::min(scaleX, scaleY), MIN_SCALE);
}

bool PlanRectification(const std::array<CPoint2D, 4>& corners, double pictureWidth, double pictureHeight, double length,
                       double width, ReferenceRectification& plan)
{
    const double rows = std::abs(pictureHeight);
    CornerPoints source;
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = cv::Point2f(float(corners[i].x), float(rows - corners[i].y));

    // Each side is the mean of its two corners, which evens out a slightly skewed pick.
    const double left = (double(source[0].x) + source[1].x) / 2.0;
    const double right = (double(source[2].x) + source[3].x) / 2.0;
    const double top = (double(source[0].y) + source[3].y) / 2.0;
    const double bottom = (double(source[1].y) + source[2].y) / 2.0;
    const double measuredHeight = bottom - top;
    // Negated tests so that NaN coordinates are refused as well.
    if (!(length > 0.0 && width > 0.0 && measuredHeight >= MIN_MEASURED_SIDE &&
          std::abs(right - left) >= MIN_MEASURED_SIDE) ||
        HasCollinearCorners(source))
        return false;

    // With top 100, bottom 500, left 200, right 700 and a 300 by 200 reference: targetWidth 600,
    // widening 50, target 150 to 750, both scales 2, pixelSize 0.5. Widening turns negative when
    // the reference is relatively narrower.
    const double targetWidth = measuredHeight * length / width;
    const double widening = (targetWidth - (right - left)) / 2.0;
    const auto targetLeft = float(left - widening);
    const auto targetRight = float(right + widening);
    plan.source = source;
    plan.target = {cv::Point2f(targetLeft, float(top)), cv::Point2f(targetLeft, float(bottom)),
                   cv::Point2f(targetRight, float(bottom)), cv::Point2f(targetRight, float(top))};
    plan.scaleX = targetWidth / length;
    plan.scaleY = measuredHeight / width;
    plan.pictureWidth = pictureWidth * length / targetWidth;
    plan.pictureHeight = rows * width / measuredHeight;
    plan.extents = CBox2D(-EXTENTS_MARGIN, -EXTENTS_MARGIN, plan.pictureWidth, plan.pictureHeight);
    plan.pixelSize = ComputePixelSize(plan.scaleX, plan.scaleY);
    plan.rectifiedPath.clear();
    return true;
}

QString RectifyPicture(const CornerPoints& source, const CornerPoints& target, const QString& path)
{
    cv::Mat picture;
    if (!ReadPicture(path, picture))
        return {};
    const CornerPoints from = ToPixelCentres(source);
    const CornerPoints to = ToPixelCentres(target);
    const cv::Mat transform = cv::getPerspectiveTransform(from.data(), to.data());
    cv::Mat warped;
    cv::warpPerspective(picture, warped, transform, picture.size(), cv::INTER_CUBIC, cv::BORDER_REPLICATE);
    // BilateralSmooth cannot work in place, so the passes alternate between the two buffers and
    // the last one leaves its result in warped.
    PyramidSmooth(warped, warped);
    BilateralSmooth(warped, picture);
    BilateralSmooth(picture, warped);
    return SavePictureJpeg(path, warped);
}

bool RectifyToReference(const QString& picturePath, const std::array<CPoint2D, 4>& corners, double pictureWidth,
                        double pictureHeight, double length, double width, ReferenceRectification& result)
{
    ReferenceRectification plan;
    if (!PlanRectification(corners, pictureWidth, pictureHeight, length, width, plan)) {
        ShowMessage(IDS_REFERENCE_NOT_RECTANGLE, {}, MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    plan.rectifiedPath = RectifyPicture(plan.source, plan.target, picturePath);
    if (plan.rectifiedPath.isEmpty())
        return false;
    result = plan;
    return true;
}

#include "picturetest.h"

#include "document/picture/edgedetection.h"
#include "document/picture/rectification.h"
#include "document/picture/undistortion.h"
#include "support/fixtures.h"

#include <QFile>

#include <opencv2/imgcodecs.hpp>

#include <gtest/gtest.h>

namespace {

using Shape = TemplateShape;

// A camera with visible barrel distortion; the photograph has odd sizes on purpose.
const cv::Size PHOTO_SIZE(1601, 1201);
const cv::Matx33d PHOTO_CAMERA(1500.0, 0.0, 800.5, 0.0, 1500.0, 600.5, 0.0, 0.0, 1.0);
const cv::Vec4d LENS(-0.22, 0.06, 0.0008, -0.0006);
// Where the reference rectangle's corners appear once the lens is corrected: seen from
// the lower left and turned a little.
const std::array<cv::Point2f, 4> PHOTO_CORNERS{cv::Point2f(360.0f, 250.0f), cv::Point2f(300.0f, 960.0f),
                                         cv::Point2f(1330.0f, 1000.0f), cv::Point2f(1260.0f, 220.0f)};

// The traced chain whose extents lie nearest to the box.
const CContour2D* NearestChain(const EdgeContours& chains, const CBox2D& box)
{
    const CContour2D* nearest = nullptr;
    double best = 1e300;
    for (const auto& chain : chains) {
        const CBox2D e = chain->GetExtents();
        const double miss = std::abs(e.xmin - box.xmin) + std::abs(e.xmax - box.xmax) + std::abs(e.ymin - box.ymin) +
                            std::abs(e.ymax - box.ymax);
        if (miss < best) {
            best = miss;
            nearest = chain.get();
        }
    }
    return nearest;
}

// The largest distance of the chain's corners from an outline, given as a distance
// function of template coordinates.
template <class DistanceFunction>
double LargestMiss(const CContour2D& chain, const CPoint2D& origin, DistanceFunction distance)
{
    std::vector<CPoint2D> vertices;
    chain.GetVertices(vertices);
    double largest = 0.0;
    for (const CPoint2D& v : vertices)
        largest = std::max(largest, distance(CPoint2D(v.x - origin.x, v.y - origin.y)));
    return largest;
}

// A photograph of a template at a slant through a distorting lens, undistorted with the
// matching calibration file, rectified with the reference corners and traced, gives the
// template's outline and hole at true size and position.
TEST(PicturePipeline, TracesTheTemplateAtTrueSizeFromADistortedSlantedPhotograph)
{
    QTemporaryDir dir;
    const ScopedCalibration calibration(MakeCalibration(dir, PHOTO_CAMERA, LENS));
    ASSERT_TRUE(calibration.GetCameraCalibration().IsLoaded());
    const QString photo =
        WriteImage(dir, QStringLiteral("template photo.jpg"), PhotographTemplate(PHOTO_SIZE, PHOTO_CAMERA, LENS, PHOTO_CORNERS));
    MessageRecorder messages;

    const QString undistorted = UndistortPicture(photo);
    ASSERT_EQ(undistorted, photo + ".jpg");

    // The corners as picked on the picture entity (one unit per pixel, y upwards), which
    // draws the centre of pixel (x, y) at (x + 0.5, height - y - 0.5).
    std::array<CPoint2D, 4> picked;
    for (std::size_t i = 0; i < picked.size(); ++i)
        picked[i] = CPoint2D(PHOTO_CORNERS[i].x + 0.5, PHOTO_SIZE.height - PHOTO_CORNERS[i].y - 0.5);
    ReferenceRectification rectification;
    ASSERT_TRUE(RectifyToReference(undistorted, picked, PHOTO_SIZE.width, -PHOTO_SIZE.height, Shape::REF_LENGTH,
                                   Shape::REF_WIDTH, rectification));
    EXPECT_EQ(rectification.rectifiedPath, photo + ".jpg.jpg");
    const cv::Mat rectified = cv::imread(QFile::encodeName(rectification.rectifiedPath).toStdString());
    EXPECT_EQ(rectified.size(), PHOTO_SIZE);

    EdgeContours chains;
    ASSERT_TRUE(DetectEdges(rectification.rectifiedPath, chains, rectification.scaleX, rectification.scaleY));
    EXPECT_TRUE(messages.Messages().empty());

    // The reference rectangle's bottom-left corner in model units.
    const cv::Point2f bottomLeft = rectification.target[1];
    const CPoint2D origin(bottomLeft.x / rectification.scaleX,
                          (PHOTO_SIZE.height - bottomLeft.y) / rectification.scaleY);
    // Tolerances in pixels of the rectified picture. The smoothing (seven pyramid and
    // nine bilateral passes, together a blur of about 4.5 pixels) and the threshold of 70,
    // a fifth of the way from dark to light, move every edge about 0.8 x 4.5 = 3.5 pixels
    // into the dark region; the Teh-Chin approximation, the pixel grid and the JPEG
    // copies add up to a pixel: every traced corner within 5 pixels of the true outline.
    // The shift is the same on opposite sides, so centres stay within 1.5 pixels.
    const double tolerance = 5.0 * rectification.pixelSize;
    const double centreTolerance = 1.5 * rectification.pixelSize;
    ASSERT_LT(rectification.pixelSize, 0.3);

    const CBox2D plateBox(origin.x + Shape::LEFT, origin.y + Shape::BOTTOM, origin.x + Shape::RIGHT + Shape::BULGE,
                          origin.y + Shape::TOP);
    const CContour2D* plate = NearestChain(chains, plateBox);
    ASSERT_NE(plate, nullptr);
    ExpectBoxNear(plate->GetExtents(), plateBox, tolerance, centreTolerance);
    EXPECT_LT(LargestMiss(*plate, origin, &Shape::DistanceToOutline), tolerance);

    const CPoint2D centre(origin.x + Shape::HOLE_CENTRE.x, origin.y + Shape::HOLE_CENTRE.y);
    const double r = Shape::HOLE_RADIUS;
    const CContour2D* hole = NearestChain(chains, CBox2D(centre.x - r, centre.y - r, centre.x + r, centre.y + r));
    ASSERT_NE(hole, nullptr);
    ASSERT_NE(hole, plate);
    ExpectBoxNear(hole->GetExtents(), CBox2D(centre.x - r, centre.y - r, centre.x + r, centre.y + r), tolerance,
                  centreTolerance);
    EXPECT_LT(
        LargestMiss(*hole, origin,
                    [](const CPoint2D& p) { return std::abs(Distance(p, Shape::HOLE_CENTRE) - Shape::HOLE_RADIUS); }),
        tolerance);
    // Teh-Chin approximation: a handful of lines per edge, not one per pixel.
    EXPECT_LT(plate->GetCount(), 200);
}

} // namespace

/*
 * Provides the shared helpers for the picture tests: box comparisons, a calibration that is
 * installed for one scope, files written under Unicode-safe names, and a synthetic photograph of
 * the template plate. The plate is drawn in millimetres onto a fine scene raster.
 * PhotographTemplate then samples that raster through a perspective and a lens distortion.
 * TemplateShape::DistanceToOutline measures a point against the same outline, so tests can check
 * traced edges against the drawn shape.
 */
#include "picturetest.h"

#include "support/fixtures.h"

#include <QFile>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

void ExpectBoxNear(const CBox2D& actual, const CBox2D& expected, double outlineTolerance, double centreTolerance)
{
    // Each side is checked on its own, and the centre with a separate, usually tighter, tolerance,
    // so a box that is uniformly too large or too small can still pass on its centre.
    EXPECT_NEAR(actual.xmin, expected.xmin, outlineTolerance);
    EXPECT_NEAR(actual.xmax, expected.xmax, outlineTolerance);
    EXPECT_NEAR(actual.ymin, expected.ymin, outlineTolerance);
    EXPECT_NEAR(actual.ymax, expected.ymax, outlineTolerance);
    EXPECT_NEAR(actual.GetCenter().x, expected.GetCenter().x, centreTolerance);
    EXPECT_NEAR(actual.GetCenter().y, expected.GetCenter().y, centreTolerance);
}

// Installs this object as the calibration source and keeps the one it replaces; the destructor
// puts that one back, so nested scopes unwind in reverse order.
ScopedCalibration::ScopedCalibration(const CCameraCalibration& calibration)
    : m_calibration(calibration), m_previous(SetCameraCalibrationSource(this))
{
}

ScopedCalibration::~ScopedCalibration()
{
    SetCameraCalibrationSource(m_previous);
}

CCameraCalibration MakeCalibration(const QTemporaryDir& dir, const cv::Matx33d& camera, const cv::Vec4d& distortion)
{
    const QString path = dir.filePath(QStringLiteral("camera.cfg"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        // Writes only the five intrinsics LoadFromFile reads (fx, cx, fy, cy and the matrix's last
        // entry), then the four distortion coefficients. Any earlier camera.cfg in the same folder
        // is replaced.
        file.write(cv::format("%.12g %.12g %.12g %.12g %.12g\n%.12g %.12g %.12g %.12g\n", camera(0, 0), camera(0, 2),
                              camera(1, 1), camera(1, 2), camera(2, 2), distortion[0], distortion[1], distortion[2],
                              distortion[3])
                       .c_str());
        file.close();
    }
    // Messages raised while loading go to this recorder while it is in scope.
    MessageRecorder messages;
    CCameraCalibration calibration;
    calibration.LoadFromFile(path);
    return calibration;
}

QString WriteImage(const QTemporaryDir& dir, const QString& name, const cv::Mat& image)
{
    const QString path = dir.filePath(name);
    // The name is encoded for the file system so that non-ASCII names reach OpenCV. The write's
    // result is not checked, and the path is returned either way.
    cv::imwrite(QFile::encodeName(path).toStdString(), image);
    return path;
}

namespace {
using Shape = TemplateShape;

// The arc of the plate's right edge: its circle and the half angle it spans.
constexpr double CHORD_HALF = (Shape::TOP - Shape::BOTTOM) / 2.0;
// Radius of the circle through both chord ends whose arc rises BULGE above the chord: r = (c² +
// s²) / 2s, e.g. c = 10, s = 2 gives 104 / 4 = 26.
constexpr double ARC_RADIUS = (CHORD_HALF * CHORD_HALF + Shape::BULGE * Shape::BULGE) / (2.0 * Shape::BULGE);
// Placed so that the arc's apex lies at RIGHT + BULGE; its ends then fall exactly on x = RIGHT,
// because r − s = √(r² − c²).
constexpr CPoint2D ARC_CENTRE{Shape::RIGHT + Shape::BULGE - ARC_RADIUS, (Shape::TOP + Shape::BOTTOM) / 2.0};

double DistanceToSegment(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // t is the projection of p onto the line, clamped so that points beyond either end measure to
    // the nearer endpoint.
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return Distance(p, CPoint2D(a.x + t * dx, a.y + t * dy));
}

double DistanceToArc(const CPoint2D& p)
{
    const double halfAngle = std::asin(CHORD_HALF / ARC_RADIUS);
    const double angle = std::atan2(p.y - ARC_CENTRE.y, p.x - ARC_CENTRE.x);
    // Inside the arc's angular span the distance is radial; outside it, the nearest point is one
    // of the arc's two ends.
    if (std::abs(angle) <= halfAngle)
        return std::abs(Distance(p, ARC_CENTRE) - ARC_RADIUS);
    return std::min(Distance(p, CPoint2D(Shape::RIGHT, Shape::BOTTOM)),
                    Distance(p, CPoint2D(Shape::RIGHT, Shape::TOP)));
}

// Scene raster: pixels per millimetre, and the margin around the reference rectangle.
constexpr double SCENE_SCALE = 8.0;
constexpr double SCENE_MARGIN = 40.0;
// Sub-pixel bits of the drawing calls.
constexpr int SHIFT = 4;

cv::Point2d ScenePixel(double x, double y)
{
    // Rows grow downward, so model y is flipped: (0, REF_WIDTH) lands at (320, 320), the margin
    // times the scale.
    return {(x + SCENE_MARGIN) * SCENE_SCALE, (Shape::REF_WIDTH + SCENE_MARGIN - y) * SCENE_SCALE};
}

cv::Point Fixed(const cv::Point2d& p)
{
    // Scales to the 1/16-pixel fixed point the drawing calls take with SHIFT 4, e.g. 320.3 becomes
    // 5125.
    return {int(std::lround(p.x * (1 << SHIFT))), int(std::lround(p.y * (1 << SHIFT)))};
}

std::vector<cv::Point> PlateOutline()
{
    std::vector<cv::Point> outline{Fixed(ScenePixel(Shape::LEFT, Shape::TOP)),
                                   Fixed(ScenePixel(Shape::LEFT, Shape::BOTTOM))};
    const double halfAngle = std::asin(CHORD_HALF / ARC_RADIUS);
    constexpr int STEPS = 400;
    // The arc runs from the bottom end to the top end; fillPoly closes the polygon from (RIGHT,
    // TOP) back to (LEFT, TOP).
    for (int i = 0; i <= STEPS; ++i) {
        const double angle = -halfAngle + 2.0 * halfAngle * i / STEPS;
        outline.push_back(Fixed(
            ScenePixel(ARC_CENTRE.x + ARC_RADIUS * std::cos(angle), ARC_CENTRE.y + ARC_RADIUS * std::sin(angle))));
    }
    return outline;
}

cv::Mat DrawScene()
{
    // The margin surrounds the reference rectangle on all four sides, so the scene is (REF_LENGTH
    // + 80) × (REF_WIDTH + 80) mm.
    const cv::Point2d far = ScenePixel(Shape::REF_LENGTH + SCENE_MARGIN, -SCENE_MARGIN);
    cv::Mat scene(cv::Size(int(far.x), int(far.y)), CV_8UC3, cv::Scalar(140, 150, 160));
    const cv::Scalar paper(228, 236, 240);
    cv::rectangle(scene, Fixed(ScenePixel(0.0, Shape::REF_WIDTH)), Fixed(ScenePixel(Shape::REF_LENGTH, 0.0)), paper,
                  cv::FILLED, cv::LINE_AA, SHIFT);
    const std::vector<std::vector<cv::Point>> plate{PlateOutline()};
    cv::fillPoly(scene, plate, cv::Scalar(30, 25, 20), cv::LINE_AA, SHIFT);
    // The hole is painted in the paper colour after the plate, so it cuts through the plate.
    cv::circle(scene, Fixed(ScenePixel(Shape::HOLE_CENTRE.x, Shape::HOLE_CENTRE.y)),
               int(std::lround(Shape::HOLE_RADIUS * SCENE_SCALE * (1 << SHIFT))), paper, cv::FILLED, cv::LINE_AA,
               SHIFT);
    // Against aliasing when the photograph samples the scene more coarsely.
    cv::GaussianBlur(scene, scene, cv::Size(), 1.0);
    return scene;
}
} // namespace

double TemplateShape::DistanceToOutline(const CPoint2D& p)
{
    // Only the plate's outer edges count; the hole is not part of this outline.
    return std::min({DistanceToSegment(p, CPoint2D(LEFT, TOP), CPoint2D(LEFT, BOTTOM)),
                     DistanceToSegment(p, CPoint2D(LEFT, BOTTOM), CPoint2D(RIGHT, BOTTOM)),
                     DistanceToSegment(p, CPoint2D(RIGHT, TOP), CPoint2D(LEFT, TOP)), DistanceToArc(p)});
}

cv::Mat PhotographTemplate(cv::Size size, const cv::Matx33d& camera, const cv::Vec4d& distortion,
                           const std::array<cv::Point2f, 4>& corners)
{
    const cv::Mat scene = DrawScene();
    const std::array<cv::Point2f, 4> sceneCorners{
        cv::Point2f(ScenePixel(0.0, Shape::REF_WIDTH)), cv::Point2f(ScenePixel(0.0, 0.0)),
        cv::Point2f(ScenePixel(Shape::REF_LENGTH, 0.0)), cv::Point2f(ScenePixel(Shape::REF_LENGTH, Shape::REF_WIDTH))};
    // The corners pair up in order with the reference rectangle's top-left, bottom-left,
    // bottom-right and top-right.
    const cv::Mat pictureToScene = cv::getPerspectiveTransform(corners.data(), sceneCorners.data());

    // Every pixel of the photograph looks along its distorted ray: undistort it to the
    // ideal picture, then follow the perspective back to the scene.
    std::vector<cv::Point2f> pixels;
    pixels.reserve(std::size_t(size.area()));
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            pixels.emplace_back(float(x), float(y));
    std::vector<cv::Point2f> ideal;
    // Passing camera as the new projection keeps the undistorted points in pixel units of the
    // ideal picture.
    cv::undistortPoints(pixels, ideal, camera, distortion, cv::noArray(), camera,
                        cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 50, 1e-6));
    std::vector<cv::Point2f> scenePoints;
    cv::perspectiveTransform(ideal, scenePoints, pictureToScene);
    // The map wraps scenePoints without copying, so the vector must outlive the remap call below.
    const cv::Mat map = cv::Mat(scenePoints, false).reshape(2, size.height);
    cv::Mat photo;
    // Rays that miss the scene take its background colour, so no seam appears at the scene's
    // border.
    cv::remap(scene, photo, map, cv::noArray(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(140, 150, 160));
    return photo;
}

std::vector<cv::Point2f> ChessboardCorners(const QString& path)
{
    const cv::Mat grey = cv::imread(QFile::encodeName(path).toStdString(), cv::IMREAD_GRAYSCALE);
    std::vector<cv::Point2f> corners;
    // An unreadable file and a board that is not found both return an empty list.
    if (grey.empty() || !cv::findChessboardCorners(grey, CHESSBOARD, corners))
        return {};
    cv::cornerSubPix(grey, corners, cv::Size(5, 5), cv::Size(-1, -1),
                     cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 50, 0.001));
    return corners;
}

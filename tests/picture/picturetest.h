#pragma once

#include "document/picture/cameracalibration.h"
#include "document/picture/calibrationsource.h"
#include "geometry/box2d.h"
#include "geometry/point2d.h"

#include <QString>
#include <QTemporaryDir>

#include <opencv2/core.hpp>

#include <array>
#include <ostream>
#include <vector>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Each side of the box within the outline tolerance, its centre within the centre
// tolerance.
void ExpectBoxNear(const CBox2D& actual, const CBox2D& expected, double outlineTolerance, double centreTolerance);

// Installs a calibration as the program's while the object lives.
class ScopedCalibration : public ICameraCalibrationSource {
public:
    explicit ScopedCalibration(const CCameraCalibration& calibration);
    ~ScopedCalibration();
    ScopedCalibration(const ScopedCalibration&) = delete;
    ScopedCalibration& operator=(const ScopedCalibration&) = delete;

    const CCameraCalibration& GetCameraCalibration() const override { return m_calibration; }

private:
    CCameraCalibration m_calibration;
    const ICameraCalibrationSource* m_previous;
};

// A calibration loaded from a file written with these numbers (fx cx fy cy m22 k1 k2 p1 p2).
CCameraCalibration MakeCalibration(const QTemporaryDir& dir, const cv::Matx33d& camera, const cv::Vec4d& distortion);

// Writes the image as a picture file (the format follows the extension) and answers its path.
QString WriteImage(const QTemporaryDir& dir, const QString& name, const cv::Mat& image);

// The template of the generated photographs, in millimetres from the bottom-left corner
// of a white 300 x 200 mm reference rectangle, y upwards: a dark plate from x = 70 to
// 200 and y = 50 to 150 whose right edge is an arc bulging 25 mm outwards, with a round
// hole of radius 20 at (120, 100).
struct TemplateShape {
    static constexpr double REF_LENGTH = 300.0;
    static constexpr double REF_WIDTH = 200.0;
    static constexpr double LEFT = 70.0;
    static constexpr double RIGHT = 200.0;
    static constexpr double BOTTOM = 50.0;
    static constexpr double TOP = 150.0;
    static constexpr double BULGE = 25.0;
    static constexpr CPoint2D HOLE_CENTRE{120.0, 100.0};
    static constexpr double HOLE_RADIUS = 20.0;

    // The distance of p from the plate's outer outline.
    static double DistanceToOutline(const CPoint2D& p);
};

// A photograph of the template taken by a camera with the given lens: the reference
// rectangle's corners (top-left, bottom-left, bottom-right, top-right) appear at the
// given places of the undistorted picture (pixels, y downwards). Drawn with anti-aliased
// edges, grey surroundings and a tinted white paper.
cv::Mat PhotographTemplate(cv::Size size, const cv::Matx33d& camera, const cv::Vec4d& distortion,
                           const std::array<cv::Point2f, 4>& corners);

// The inner corners of the chessboard in the real photographs: 9 per row, 6 rows.
inline const cv::Size CHESSBOARD(9, 6);

// The 9 x 6 inner corners of the chessboard in the picture, refined to sub-pixel
// positions, row by row; empty when the board is not found.
std::vector<cv::Point2f> ChessboardCorners(const QString& path);

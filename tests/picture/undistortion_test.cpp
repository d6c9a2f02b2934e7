/*
 * Tests that the camera model comes from built-in numbers until a loaded calibration is installed
 * and from that calibration afterwards, and that undistorting real chessboard photographs
 * straightens their rows of corners. ScopedCalibration installs a calibration for the rest of a
 * test's scope. ModelNumbers flattens the model into calibration-file order so it can be compared
 * as one array. LargestRowBend turns straightness into a single pixel distance.
 */
#include "picturetest.h"

#include "document/picture/undistortion.h"
#include "support/fixtures.h"
#include "support/testdata.h"

#include <QFile>

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

namespace {

// The camera matrix and distortion coefficients as nine numbers in calibration-file order.
std::array<double, 9> ModelNumbers(const cv::Mat& camera, const cv::Mat& distortion)
{
    // Reads fx, cx, fy, cy and m22 from the matrix and k1, k2, p1, p2 from the one-row distortion
    // matrix; at<double> needs both to hold doubles.
    return {camera.at<double>(0, 0),     camera.at<double>(0, 2),     camera.at<double>(1, 1),
            camera.at<double>(1, 2),     camera.at<double>(2, 2),     distortion.at<double>(0, 0),
            distortion.at<double>(0, 1), distortion.at<double>(0, 2), distortion.at<double>(0, 3)};
}

// Checks the matrix holds doubles and that the four cells ModelNumbers skips are zero.
void ExpectOtherCellsZero(const cv::Mat& camera)
{
    EXPECT_EQ(camera.type(), CV_64FC1);
    EXPECT_EQ(camera.at<double>(0, 1), 0.0);
    EXPECT_EQ(camera.at<double>(1, 0), 0.0);
    EXPECT_EQ(camera.at<double>(2, 0), 0.0);
    EXPECT_EQ(camera.at<double>(2, 1), 0.0);
}

const std::array<double, 9> BUILT_IN{4259.771,  1918.264, 4235.812, 1066.018, 1.0,
                                     -0.125295, 0.049582, -0.00818, 0.003656};

TEST(CameraModel, BuiltInModelServesUntilACalibrationIsLoaded)
{
    cv::Mat camera;
    cv::Mat distortion;
    GetCameraModel(camera, distortion);
    EXPECT_EQ(ModelNumbers(camera, distortion), BUILT_IN);
    ExpectOtherCellsZero(camera);
    EXPECT_EQ(distortion.size(), cv::Size(4, 1));

    // An installed calibration that has not been loaded does not count either.
    const ScopedCalibration unloaded{CCameraCalibration()};
    GetCameraModel(camera, distortion);
    EXPECT_EQ(ModelNumbers(camera, distortion), BUILT_IN);
}

TEST(CameraModel, LoadedCalibrationFillsTheMatrixCells)
{
    QTemporaryDir dir;
    const ScopedCalibration loaded(MakeCalibration(dir, cv::Matx33d(11.0, 0.0, 12.0, 0.0, 13.0, 14.0, 0.0, 0.0, 15.0),
                                                   cv::Vec4d(-0.5, 0.25, 0.125, -0.0625)));
    cv::Mat camera;
    cv::Mat distortion;
    GetCameraModel(camera, distortion);
    // Every cell gets a distinct value, so reading a cell from the wrong place, such as cx from
    // (1, 2), shows up as a mismatch.
    EXPECT_EQ(ModelNumbers(camera, distortion),
              (std::array<double, 9>{11, 12, 13, 14, 15, -0.5, 0.25, 0.125, -0.0625}));
    ExpectOtherCellsZero(camera);
}

// The largest distance of a chessboard corner from the straight line fitted through its row.
double LargestRowBend(const std::vector<cv::Point2f>& corners)
{
    double largest = 0.0;
    for (int row = 0; row < CHESSBOARD.height; ++row) {
        // Corners come row by row, nine per row, so row r spans indexes 9r to 9r + 8.
        const std::vector<cv::Point2f> points(corners.begin() + row * CHESSBOARD.width,
                                              corners.begin() + (row + 1) * CHESSBOARD.width);
        cv::Vec4f line;
        cv::fitLine(points, line, cv::DIST_L2, 0, 0.01, 0.01);
        // fitLine gives a unit direction (vx, vy) and a point (x0, y0); the cross product of p
        // minus that point with the direction is p's perpendicular distance from the line.
        for (const cv::Point2f& p : points)
            largest = std::max(largest, double(std::abs((p.x - line[2]) * line[1] - (p.y - line[3]) * line[0])));
    }
    return largest;
}

// Real photographs through a lens with strong barrel distortion: the rows of chessboard
// corners are bent; with the camera's calibration file they come out straight.
TEST(Undistortion, StraightensChessboardRowsOfRealPhotographs)
{
    QTemporaryDir dir;
    MessageRecorder messages;
    CCameraCalibration calibration;
    ASSERT_TRUE(calibration.LoadFromFile(TestDataPath(QStringLiteral("photos/camera.cfg"))));
    // Stays installed for the whole loop, so every UndistortPicture call uses camera.cfg instead
    // of the built-in numbers.
    const ScopedCalibration installed(calibration);
    for (const char* name : {"left01.jpg", "left02.jpg", "left03.jpg"}) {
        SCOPED_TRACE(name);
        // Copying into the temporary directory makes the undistorted ".jpg" copy land there too.
        const QString copy = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(QFile::copy(TestDataPath(QStringLiteral("photos/") + name), copy));
        const std::vector<cv::Point2f> bent = ChessboardCorners(copy);
        ASSERT_EQ(bent.size(), 54u);

        // The same bent photograph is traced again after undistortion, so the two row bends
        // compare one board.
        const QString undistorted = UndistortPicture(copy);
        ASSERT_EQ(undistorted, copy + ".jpg");
        const std::vector<cv::Point2f> straight = ChessboardCorners(undistorted);
        ASSERT_EQ(straight.size(), 54u);
        // The calibration's reprojection error is 0.41 pixel.
        EXPECT_GT(LargestRowBend(bent), 1.5);
        EXPECT_LT(LargestRowBend(straight), 0.4);
    }
}

} // namespace

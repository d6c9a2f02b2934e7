#include "picturetest.h"

#include "document/picture/edgedetection.h"
#include "document/picture/rectification.h"
#include "document/picture/undistortion.h"
#include "resources/stringids.h"
#include "support/fixtures.h"
#include "support/testdata.h"

#include <QFile>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Corners = std::array<CPoint2D, 4>;

void ExpectPoints(const CornerPoints& actual, const std::array<cv::Point2f, 4>& expected)
{
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_FLOAT_EQ(actual[i].x, expected[i].x) << "point " << i;
        EXPECT_FLOAT_EQ(actual[i].y, expected[i].y) << "point " << i;
    }
}

// A picture 1000 pixels high whose reference corners were picked on an upright rectangle
// of 400 x 800 pixels: a reference of 200 x 400 mm fits it as it is, and a square one is
// widened about its middle.
TEST(Rectification, PlanForAnUprightRectangle)
{
    const Corners picked{CPoint2D(100, 900), CPoint2D(100, 100), CPoint2D(500, 100), CPoint2D(500, 900)};
    const std::array<cv::Point2f, 4> source{cv::Point2f(100, 100), cv::Point2f(100, 900), cv::Point2f(500, 900),
                                            cv::Point2f(500, 100)};
    ReferenceRectification plan;
    ASSERT_TRUE(PlanRectification(picked, 600.0, -1000.0, 200.0, 400.0, plan));
    ExpectPoints(plan.source, source);
    ExpectPoints(plan.target, source);
    EXPECT_DOUBLE_EQ(plan.scaleX, 2.0);
    EXPECT_DOUBLE_EQ(plan.scaleY, 2.0);
    EXPECT_DOUBLE_EQ(plan.pixelSize, 0.5);
    EXPECT_DOUBLE_EQ(plan.pictureWidth, 300.0);
    EXPECT_DOUBLE_EQ(plan.pictureHeight, 500.0);
    EXPECT_DOUBLE_EQ(plan.extents.xmin, -10.0);
    EXPECT_DOUBLE_EQ(plan.extents.ymin, -10.0);
    EXPECT_DOUBLE_EQ(plan.extents.xmax, 300.0);
    EXPECT_DOUBLE_EQ(plan.extents.ymax, 500.0);
    EXPECT_TRUE(plan.rectifiedPath.isEmpty());

    ASSERT_TRUE(PlanRectification(picked, 600.0, 1000.0, 400.0, 400.0, plan));
    ExpectPoints(plan.target,
                 {cv::Point2f(-100, 100), cv::Point2f(-100, 900), cv::Point2f(700, 900), cv::Point2f(700, 100)});
    EXPECT_DOUBLE_EQ(plan.scaleX, 2.0);
    EXPECT_DOUBLE_EQ(plan.scaleY, 2.0);
    EXPECT_DOUBLE_EQ(plan.pictureWidth, 300.0);
    EXPECT_DOUBLE_EQ(plan.pictureHeight, 500.0);
}

// Slanted corners: the sides are averaged, the measured height (780 pixels) sets the
// scale and the width (1170 pixels for 300 x 200 mm) is centred on x = 300.
TEST(Rectification, PlanForSlantedCorners)
{
    const Corners picked{CPoint2D(110, 880), CPoint2D(90, 120), CPoint2D(510, 100), CPoint2D(490, 900)};
    ReferenceRectification plan;
    ASSERT_TRUE(PlanRectification(picked, 640.0, -1000.0, 300.0, 200.0, plan));
    ExpectPoints(plan.source,
                 {cv::Point2f(110, 120), cv::Point2f(90, 880), cv::Point2f(510, 900), cv::Point2f(490, 100)});
    ExpectPoints(plan.target,
                 {cv::Point2f(-285, 110), cv::Point2f(-285, 890), cv::Point2f(885, 890), cv::Point2f(885, 110)});
    EXPECT_DOUBLE_EQ(plan.scaleX, 3.9);
    EXPECT_DOUBLE_EQ(plan.scaleY, 3.9);
    EXPECT_DOUBLE_EQ(plan.pixelSize, 1.0 / 3.9);
    EXPECT_DOUBLE_EQ(plan.pictureWidth, 640.0 * 300.0 / 1170.0);
    EXPECT_DOUBLE_EQ(plan.pictureHeight, 1000.0 * 200.0 / 780.0);
}

TEST(Rectification, PixelSizeIsAtMostTen)
{
    EXPECT_DOUBLE_EQ(ComputePixelSize(2.0, 4.0), 0.5);
    EXPECT_DOUBLE_EQ(ComputePixelSize(4.0, 2.0), 0.5);
    EXPECT_DOUBLE_EQ(ComputePixelSize(0.05, 3.0), 10.0);
    EXPECT_DOUBLE_EQ(ComputePixelSize(-1.0, -1.0), 10.0);
}

struct RefusedCase {
    const char* name;
    Corners corners;
    double length;
    double width;
};

using P = CPoint2D;
const Corners GOOD{P(100, 900), P(100, 100), P(500, 100), P(500, 900)};
const double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// Corners that span no rectangle would divide by zero or give a singular warp.
const RefusedCase REFUSED[] = {
    {"all corners on one point", {P(50, 50), P(50, 50), P(50, 50), P(50, 50)}, 200, 400},
    {"zero height", {P(100, 500), P(100, 500), P(500, 500), P(500, 500)}, 200, 400},
    {"height below a pixel", {P(100, 500.4), P(100, 500), P(500, 500), P(500, 500.4)}, 200, 400},
    {"zero width", {P(300, 900), P(300, 100), P(300, 100), P(300, 900)}, 200, 400},
    {"top and bottom swapped", {P(100, 100), P(100, 900), P(500, 900), P(500, 100)}, 200, 400},
    {"two corners on one point", {P(100, 900), P(100, 900), P(500, 100), P(500, 700)}, 200, 400},
    {"three corners on a line", {P(100, 900), P(300, 500), P(500, 100), P(500, 900)}, 200, 400},
    {"zero length", GOOD, 0, 400},
    {"negative width", GOOD, 200, -400},
    {"corner not a number", {P(NOT_A_NUMBER, 900), GOOD[1], GOOD[2], GOOD[3]}, 200, 400},
};

TEST(Rectification, RefusesCornersThatSpanNoRectangle)
{
    for (const RefusedCase& c : REFUSED) {
        SCOPED_TRACE(c.name);
        ReferenceRectification plan;
        plan.scaleX = 7.0;
        EXPECT_FALSE(PlanRectification(c.corners, 1000.0, -1000.0, c.length, c.width, plan));
        EXPECT_EQ(plan.scaleX, 7.0);
    }
}

// A refused rectification tells the user, leaves the result alone and writes nothing.
TEST(Rectification, RefusedCornersAreReportedAndWriteNothing)
{
    QTemporaryDir dir;
    const QString picture =
        WriteImage(dir, QStringLiteral("a.jpg"), cv::Mat(1000, 1000, CV_8UC3, cv::Scalar::all(200)));
    MessageRecorder messages;
    ReferenceRectification result;
    result.rectifiedPath = QStringLiteral("previous");
    EXPECT_FALSE(RectifyToReference(picture, REFUSED[1].corners, 1000.0, -1000.0, 200.0, 400.0, result));
    EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_REFERENCE_NOT_RECTANGLE});
    EXPECT_EQ(result.rectifiedPath, QStringLiteral("previous"));
    EXPECT_FALSE(QFile::exists(picture + ".jpg"));
}

// Every processing step appends ".jpg"; rectifying again starts from the same picture
// and replaces the same copy.
TEST(Rectification, CopiesAreNamedAfterTheirSource)
{
    QTemporaryDir dir;
    const QString picture = WriteImage(dir, QStringLiteral("a.jpg"), cv::Mat(1000, 600, CV_8UC3, cv::Scalar::all(200)));
    MessageRecorder messages;
    const QString undistorted = UndistortPicture(picture);
    EXPECT_EQ(undistorted, picture + ".jpg");
    ReferenceRectification result;
    ASSERT_TRUE(RectifyToReference(undistorted, GOOD, 600.0, -1000.0, 200.0, 400.0, result));
    EXPECT_EQ(result.rectifiedPath, picture + ".jpg.jpg");
    ASSERT_TRUE(RectifyToReference(undistorted, GOOD, 600.0, -1000.0, 400.0, 400.0, result));
    EXPECT_EQ(result.rectifiedPath, picture + ".jpg.jpg");
    EXPECT_FALSE(QFile::exists(picture + ".jpg.jpg.jpg"));
    EXPECT_TRUE(messages.Messages().empty());
}

// A light picture 600 x 300 pixels with a dark block whose corner pixels are (250, 100)
// and (349, 199): as the picture entity draws it (pixel x spanning x to x + 1, y upwards)
// the block runs from (250, 100) to (350, 200), and those are the corners picked on it.
const cv::Size BLOCK_PICTURE(600, 300);
const Corners BLOCK_CORNERS{P(250, 200), P(250, 100), P(350, 100), P(350, 200)};

QString WriteBlockPicture(const QTemporaryDir& dir)
{
    cv::Mat picture(BLOCK_PICTURE, CV_8UC3, cv::Scalar::all(220));
    cv::rectangle(picture, cv::Point(250, 100), cv::Point(349, 199), cv::Scalar::all(30), cv::FILLED);
    return WriteImage(dir, QStringLiteral("block.bmp"), picture);
}

// Where the grey levels cross halfway between the darkest and the lightest along the
// line, going into the dark and coming out of it, as distances from the line's start in
// drawn pixels (the centre of pixel i at i + 0.5).
std::pair<double, double> DarkRun(const cv::Mat& line)
{
    cv::Mat grey;
    cv::cvtColor(line.reshape(3, 1), grey, cv::COLOR_BGR2GRAY);
    double darkest = 0.0;
    double lightest = 0.0;
    cv::minMaxLoc(grey, &darkest, &lightest);
    const double half = (darkest + lightest) / 2.0;
    const auto at = [&](int i) { return double(grey.at<std::uint8_t>(0, i)); };
    double into = -1.0;
    double outOf = -1.0;
    for (int i = 0; i + 1 < grey.cols; ++i) {
        const double a = at(i);
        const double b = at(i + 1);
        const double crossing = i + 0.5 + (a - half) / (a - b);
        if (a > half && b <= half && into < 0.0)
            into = crossing;
        if (a <= half && b > half)
            outOf = crossing;
    }
    return {into, outOf};
}

// The block picture rectified to a reference of that length and 100 mm width.
bool RectifyBlock(const QTemporaryDir& dir, double length, ReferenceRectification& result)
{
    return RectifyToReference(WriteBlockPicture(dir), BLOCK_CORNERS, BLOCK_PICTURE.width, -BLOCK_PICTURE.height,
                              length, 100.0, result);
}

// The corners picked on the drawn block go where the rectified picture puts them: the
// block, widened four times about its middle, spans x = 100 to 500 and keeps y = 100 to
// 200, at one pixel per millimetre.
TEST(Rectification, PickedCornersLandOnTheTargetOfTheDrawnPicture)
{
    QTemporaryDir dir;
    MessageRecorder messages;
    ReferenceRectification result;
    ASSERT_TRUE(RectifyBlock(dir, 400.0, result));
    ASSERT_DOUBLE_EQ(result.scaleX, 1.0);
    ASSERT_DOUBLE_EQ(result.scaleY, 1.0);
    const cv::Mat rectified = cv::imread(QFile::encodeName(result.rectifiedPath).toStdString());
    ASSERT_EQ(rectified.size(), BLOCK_PICTURE);

    const auto [left, right] = DarkRun(rectified.row(150));
    EXPECT_NEAR(left, 100.0, 0.25);
    EXPECT_NEAR(right, 500.0, 0.25);
    const auto [top, bottom] = DarkRun(rectified.col(300).t());
    EXPECT_NEAR(BLOCK_PICTURE.height - top, 200.0, 0.25);
    EXPECT_NEAR(BLOCK_PICTURE.height - bottom, 100.0, 0.25);
}

// Narrowed to half its width, the picture no longer covers the rectified one: the area
// outside it gives no outline, so edge detection finds the block alone.
TEST(Rectification, AreaOutsideThePictureGivesNoEdges)
{
    QTemporaryDir dir;
    MessageRecorder messages;
    ReferenceRectification result;
    ASSERT_TRUE(RectifyBlock(dir, 50.0, result));
    EdgeContours chains;
    ASSERT_TRUE(DetectEdges(result.rectifiedPath, chains, result.scaleX, result.scaleY));
    ASSERT_EQ(chains.size(), 1u);
    // The block spans x = 275 to 325 and y = 100 to 200, traced a few pixels inside.
    ExpectBoxNear(chains[0]->GetExtents(), CBox2D(275.0, 100.0, 325.0, 200.0), 6.0, 1.0);
}

// The distances in millimetres between neighbouring chessboard corners of the rectified
// picture, along rows and along columns.
std::vector<double> SquareSides(const std::vector<cv::Point2f>& corners, const ReferenceRectification& r, int rows)
{
    const auto model = [&](const cv::Point2f& p) { return CPoint2D(p.x / r.scaleX, (rows - p.y) / r.scaleY); };
    std::vector<double> sides;
    for (int row = 0; row < CHESSBOARD.height; ++row) {
        for (int column = 0; column < CHESSBOARD.width; ++column) {
            const CPoint2D here = model(corners[std::size_t(row * CHESSBOARD.width + column)]);
            if (column + 1 < CHESSBOARD.width)
                sides.push_back(Distance(here, model(corners[std::size_t(row * CHESSBOARD.width + column + 1)])));
            if (row + 1 < CHESSBOARD.height)
                sides.push_back(Distance(here, model(corners[std::size_t((row + 1) * CHESSBOARD.width + column)])));
        }
    }
    return sides;
}

// The outer inner corners of the board as the user would pick them: top-left,
// bottom-left, bottom-right, top-right on the picture entity, and how many squares lie
// between them along x and along y.
struct PickedBoard {
    Corners corners;
    int squaresAlongX;
    int squaresAlongY;
};

PickedBoard PickBoard(const std::vector<cv::Point2f>& found, int rows)
{
    const int last = CHESSBOARD.width * CHESSBOARD.height - 1;
    std::array<int, 4> outer{0, CHESSBOARD.width - 1, last - (CHESSBOARD.width - 1), last};
    // Top two by image y, then each pair by x.
    std::sort(outer.begin(), outer.end(),
              [&](int a, int b) { return found[std::size_t(a)].y < found[std::size_t(b)].y; });
    const auto byX = [&](int a, int b) { return found[std::size_t(a)].x < found[std::size_t(b)].x; };
    std::sort(outer.begin(), outer.begin() + 2, byX);
    std::sort(outer.begin() + 2, outer.end(), byX);
    const int topLeft = outer[0], topRight = outer[1], bottomLeft = outer[2], bottomRight = outer[3];
    const auto picked = [&](int i) { return CPoint2D(found[std::size_t(i)].x, rows - found[std::size_t(i)].y); };
    const bool rowsRunAlongX = std::abs(topRight - topLeft) == CHESSBOARD.width - 1;
    const int alongRow = CHESSBOARD.width - 1;
    const int alongColumn = CHESSBOARD.height - 1;
    return {{picked(topLeft), picked(bottomLeft), picked(bottomRight), picked(topRight)},
            rowsRunAlongX ? alongRow : alongColumn,
            rowsRunAlongX ? alongColumn : alongRow};
}

// Real photographs, undistorted and then rectified with the board's outer corners as the
// reference rectangle (10 mm squares): every square comes out 10 mm wide and high. (In
// left03.jpg the rectified board runs off the picture, so the corner finder fails there.)
TEST(Rectification, RealChessboardSquaresComeOutEqual)
{
    QTemporaryDir dir;
    MessageRecorder messages;
    CCameraCalibration calibration;
    ASSERT_TRUE(calibration.LoadFromFile(TestDataPath(QStringLiteral("photos/camera.cfg"))));
    const ScopedCalibration installed(calibration);
    constexpr double SQUARE = 10.0;
    for (const char* name : {"left01.jpg", "left02.jpg"}) {
        SCOPED_TRACE(name);
        const QString copy = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(QFile::copy(TestDataPath(QStringLiteral("photos/") + name), copy));
        const QString undistorted = UndistortPicture(copy);
        const std::vector<cv::Point2f> found = ChessboardCorners(undistorted);
        ASSERT_EQ(found.size(), 54u);
        const int rows = 480;
        const PickedBoard board = PickBoard(found, rows);

        ReferenceRectification result;
        ASSERT_TRUE(RectifyToReference(undistorted, board.corners, 640.0, -rows, board.squaresAlongX * SQUARE,
                                       board.squaresAlongY * SQUARE, result));
        const std::vector<cv::Point2f> rectified = ChessboardCorners(result.rectifiedPath);
        ASSERT_EQ(rectified.size(), 54u);
        const std::vector<double> sides = SquareSides(rectified, result, rows);
        const auto [shortest, longest] = std::minmax_element(sides.begin(), sides.end());
        // Corner positions are good to about 0.5 pixel, so a side to about one pixel.
        EXPECT_NEAR(*shortest, SQUARE, 1.0 * result.pixelSize);
        EXPECT_NEAR(*longest, SQUARE, 1.0 * result.pixelSize);
    }
}

} // namespace

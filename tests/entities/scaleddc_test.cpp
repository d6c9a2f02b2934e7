#include "entities/scaleddc.h"

#include "entitytest.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>

namespace {

using ScaledDCTest = EntityTest;

TEST_F(ScaledDCTest, ScaleToLogicalTruncatesTowardZero)
{
    struct Case {
        double scale;
        double value;
        int logical;
    };
    const Case cases[] = {
        {100.0, 1.239, 123}, {100.0, -1.239, -123}, {100.0, 0.009, 0}, {1.0, 0.99, 0},
        {1.0, -0.99, 0},     {1.0, 25.7, 25},       {100.0, 1e300, std::numeric_limits<int>::max()},
        {100.0, -1e300, std::numeric_limits<int>::min()}, {100.0, std::nan(""), 0},
    };
    for (const Case& c : cases) {
        CDeviceContext dc;
        dc.SetDrawScale(c.scale);
        EXPECT_EQ(ScaleToLogical(dc, c.value), c.logical) << c.scale << " x " << c.value;
        EXPECT_EQ(ScaleToLogical(c.scale, c.value), c.logical) << c.scale << " x " << c.value;
    }
}

TEST_F(ScaledDCTest, EachDeviceContextDrawsAtItsOwnScale)
{
    RecordingDC screen;
    RecordingDC coarse;
    EXPECT_EQ(screen.GetDrawScale(), DRAW_SCALE_SCREEN);
    EXPECT_EQ(coarse.SetDrawScale(1.0), DRAW_SCALE_SCREEN);
    // Drawing goes to both in turn, as when the screen repaints during a print.
    CScaledDC(coarse).MoveTo(12.5, -3.75);
    CScaledDC(screen).MoveTo(12.5, -3.75);
    CScaledDC(coarse).LineTo(640.9, 480.2);
    CScaledDC(screen).LineTo(640.9, 480.2);
    ASSERT_EQ(screen.calls.size(), 2u);
    ASSERT_EQ(coarse.calls.size(), 2u);
    EXPECT_EQ(screen.calls[0].a, QPoint(1250, -375));
    EXPECT_EQ(screen.calls[1].a, QPoint(64090, 48020));
    EXPECT_EQ(coarse.calls[0].a, QPoint(12, -3));
    EXPECT_EQ(coarse.calls[1].a, QPoint(640, 480));
    EXPECT_EQ(screen.GetDrawScale(), DRAW_SCALE_SCREEN);
}

TEST_F(ScaledDCTest, ScaleBoxKeepsTheEdgesInOrderGiven)
{
    const CDeviceContext dc;
    const IntRect r = ScaleBox(dc, CBox2D(-1.5, 2.25, 3.009, 4.0));
    EXPECT_EQ(r.left, -150);
    EXPECT_EQ(r.top, 225);
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(r.bottom, 400);
}

// Chord points of an arc: the move, then the lines in order.
struct ChordRun {
    QPoint start;
    std::vector<QPoint> lines;
};

ChordRun DrawChords(int cx, int cy, int r, double start, double sweep)
{
    RecordingDC dc;
    EXPECT_TRUE(DrawArcChords(dc, cx, cy, r, start, sweep));
    ChordRun run;
    for (const DrawCall& call : dc.calls) {
        if (call.kind == DrawCall::MoveTo)
            run.start = call.a;
        else
            run.lines.push_back(call.a);
    }
    EXPECT_EQ(dc.Count(DrawCall::MoveTo), 1);
    return run;
}

TEST_F(ScaledDCTest, FullCircleTakes158LoopLinesAndOneToTheEnd)
{
    const ChordRun run = DrawChords(0, 0, 10000, 0.0, 360.0);
    ASSERT_EQ(run.lines.size(), 159u);
    EXPECT_EQ(run.start, QPoint(10000, 0));
    EXPECT_EQ(run.lines.front(), run.start); // the first line goes to the start point itself
    EXPECT_EQ(run.lines.back(), QPoint(9999, 0)); // 2 pi in single precision stops short
    // Every chord point lies on the circle and they run counter-clockwise.
    EXPECT_EQ(run.lines[40].y() > 0, true);
    for (const QPoint& p : run.lines)
        EXPECT_NEAR(std::hypot(p.x(), p.y()), 10000.0, 1.5);
}

TEST_F(ScaledDCTest, ArcChordCounts)
{
    struct Case {
        double start;
        double sweep;
        std::size_t lines;
    };
    // A quarter takes 40 lines in the loop plus the one to the end; no sweep moves to the
    // start and draws two lines to it; a clockwise quarter mirrors the count.
    const Case cases[] = {{0.0, 90.0, 41}, {0.0, 0.0, 2}, {90.0, -90.0, 41}, {45.0, 180.0, 80}};
    for (const Case& c : cases)
        EXPECT_EQ(DrawChords(0, 0, 1000, c.start, c.sweep).lines.size(), c.lines) << c.start << " " << c.sweep;

    const ChordRun none = DrawChords(50, 60, 1000, 0.0, 0.0);
    EXPECT_EQ(none.start, QPoint(1050, 60));
    EXPECT_EQ(none.lines, (std::vector<QPoint>{QPoint(1050, 60), QPoint(1050, 60)}));
}

// The chord points are worked out from a table by the angle sum; each must be the very
// whole number the direct cosine and sine of the running angle truncate to.
TEST_F(ScaledDCTest, ChordPointsAreTheTruncatedCosinesAndSinesOfTheRunningAngle)
{
    struct Arc {
        int cx;
        int cy;
        int radius;
        double start;
        double sweep;
    };
    // Circles on which the angle sum, rounded, falls on the other side of a whole number
    // than the direct cosine or sine: at steps 122 (y), 145 (x) and 155 (x).
    std::vector<Arc> arcs = {{0, 0, 2147483647, 135.5, 360.0},
                             {0, 0, 2147483647, 291.92, 360.0},
                             {0, 0, 1999999999, 227.96, 360.0}};
    unsigned seed = 12345;
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % unsigned(range));
    };
    for (int i = 0; i < 3000; ++i) {
        // Radii from a few units to a hundred million, and round ones that put chord
        // points on whole numbers at the quarter turns.
        const int radius = i % 5 == 0 ? 100 * (1 + next(1000)) : int(std::pow(10.0, 0.5 + next(8000) / 1000.0));
        const double start = i % 7 == 0 ? 90.0 * next(9) - 360.0 : next(72000) / 100.0 - 360.0;
        const double sweep = i % 11 == 0 ? 360.0 : next(72001) / 100.0 - 360.0;
        arcs.push_back({next(20001) - 10000, next(20001) - 10000, radius, start, sweep});
    }
    for (const Arc& arc : arcs) {
        const int cx = arc.cx;
        const int cy = arc.cy;
        const int radius = arc.radius;
        const double start = arc.start;
        const double sweep = arc.sweep;
        const ChordRun run = DrawChords(cx, cy, radius, start, sweep);
        const double k = (1.0 / 360.0) * 6.283184051513672;
        const double step = sweep >= 0.0 ? 0.03999999910593033 : -0.03999999910593033;
        const auto point = [&](double a) {
            return QPoint(cx + int(std::trunc(radius * std::cos(a))), cy + int(std::trunc(radius * std::sin(a))));
        };
        std::vector<QPoint> expected;
        const double limit = (start + sweep) * k - step;
        for (double m = start * k;; m += step) {
            expected.push_back(point(m));
            if (sweep >= 0.0 ? m > limit : m < limit)
                break;
        }
        expected.push_back(point((start + sweep) * k));
        ASSERT_EQ(run.start, point(start * k));
        ASSERT_EQ(run.lines, expected) << "centre " << cx << ", " << cy << ", radius " << radius << ", start "
                                       << start << ", sweep " << sweep;
    }
}

TEST_F(ScaledDCTest, ClockwiseArcEndsOnItsEndPoint)
{
    const ChordRun run = DrawChords(100, 200, 1000, 90.0, -90.0);
    EXPECT_EQ(run.start.x(), 100);
    EXPECT_NEAR(run.start.y(), 1200, 1); // truncated from just below
    EXPECT_EQ(run.lines.back(), QPoint(1100, 200));
    // Clockwise from the top: x grows while y falls.
    EXPECT_GT(run.lines[10].x(), 100);
    EXPECT_LT(run.lines[10].y(), 1200);
}

TEST_F(ScaledDCTest, DamagedAnglesStillEndTheLoop)
{
    for (const double sweep : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        RecordingDC dc;
        EXPECT_TRUE(DrawArcChords(dc, 0, 0, 100, 0.0, sweep));
        EXPECT_TRUE(dc.calls.empty());
    }
    EXPECT_EQ(DrawChords(0, 0, 100, 1e20, 90.0).lines.size(), 41u);
    EXPECT_EQ(DrawChords(0, 0, 100, 0.0, 1e12).lines.size(), 159u);
}

TEST_F(ScaledDCTest, ModelValuesReachTheDeviceScaled)
{
    RecordingDC dc;
    CScaledDC scaled(dc);
    scaled.MoveTo(1.239, -2.5);
    scaled.LineTo(10.0, 0.001);
    scaled.Rectangle(0.0, 0.0, 1.0, 2.0);
    scaled.Ellipse(CBox2D(-1.0, -2.0, 1.0, 2.0));
    scaled.TextOut(0.5, 0.25, QStringLiteral("A"));
    scaled.SetPixel(0.019, 0.0, RGB(1, 2, 3));
    ASSERT_EQ(dc.calls.size(), 6u);
    EXPECT_EQ(dc.calls[0].a, QPoint(123, -250));
    EXPECT_EQ(dc.calls[1].a, QPoint(1000, 0));
    EXPECT_EQ(dc.calls[2].b, QPoint(100, 200));
    EXPECT_EQ(dc.calls[3].a, QPoint(-100, -200));
    EXPECT_EQ(dc.calls[3].b, QPoint(100, 200));
    EXPECT_EQ(dc.calls[4].a, QPoint(50, 25));
    EXPECT_EQ(dc.calls[5].a, QPoint(1, 0));
    EXPECT_EQ(dc.calls[5].color, RGB(1, 2, 3));
}

TEST_F(ScaledDCTest, PrintingKeepsLengthsBelowOneMillimetre)
{
    // A printer takes hundredths of a millimetre, as the screen does: a circle of 0.9 mm
    // stays a circle.
    RecordingDC dc;
    dc.SetDrawScale(DRAW_SCALE_PRINT);
    CScaledDC(dc).Arc(10.0, 10.0, 0.9, 0.0, 360.0);
    ASSERT_GT(dc.calls.size(), 100u);
    EXPECT_EQ(dc.calls[0].a, QPoint(1090, 1000));
    for (const DrawCall& call : dc.calls)
        EXPECT_NEAR(std::hypot(call.a.x() - 1000, call.a.y() - 1000), 90.0, 1.5) << call.a.x() << ", " << call.a.y();
}

TEST_F(ScaledDCTest, FillRectUsesASolidBrushOnlyForItsRectangle)
{
    RecordingDC dc;
    const LogicalBrush before = dc.GetBrush();
    EXPECT_TRUE(CScaledDC(dc).FillRect(CBox2D(0.0, 0.0, 1.0, 1.0), RGB(10, 20, 30)));
    ASSERT_EQ(dc.calls.size(), 1u);
    EXPECT_FALSE(dc.calls[0].brush.hollow);
    EXPECT_EQ(dc.calls[0].brush.color, RGB(10, 20, 30));
    EXPECT_EQ(dc.GetBrush().color, before.color);
}

// The view's mapping on the screen: 0.01 mm logical units, zoomed so that one device
// pixel is 0.5 mm, y upwards, the model origin 100 pixels from the top.
void SetViewMapping(CDeviceContext& dc)
{
    dc.SetWindowExt(50, 50);
    dc.SetViewportExt(1, -1);
    dc.SetViewportOrg(0, 100);
}

TEST_F(ScaledDCTest, DeviceConversionsDivideByTheIntegerScale)
{
    CDeviceContext dc;
    SetViewMapping(dc);
    CScaledDC scaled(dc);

    EXPECT_EQ(scaled.SizeToDevice(CBox2D(0.0, 0.0, 10.0, 5.0)), QSize(20, 10));
    EXPECT_EQ(scaled.PointToDevice(CPoint2D(-10.0, 3.0)), QSize(-20, 6)); // no origins, no flip
    const CPoint2D model = scaled.DeviceToPoint(QPoint(20, 90));
    EXPECT_DOUBLE_EQ(model.x, 10.0);
    EXPECT_DOUBLE_EQ(model.y, 5.0);

    QSize pair(3, -3);
    scaled.DeviceToModel(pair);
    EXPECT_EQ(pair, QSize(1, -1)); // 1.5 mm truncated to whole millimetres
    EXPECT_DOUBLE_EQ(scaled.PixelsToLength(3), 1.5);

    IntRect rect{20, 90, 21, 100};
    scaled.DeviceRectToModel(rect);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 5);
    EXPECT_EQ(rect.right, 10); // 10.5 mm truncated
    EXPECT_EQ(rect.bottom, 0);
}

TEST_F(ScaledDCTest, WindowExtentAndOriginAreScaledAndAnswerThePreviousValue)
{
    CDeviceContext dc;
    CScaledDC scaled(dc);
    EXPECT_EQ(scaled.SetWindowExt(2.0, 3.0), QSize(1, 1));
    EXPECT_EQ(scaled.SetWindowOrg(-1.0, 0.5), QPoint(0, 0));
    EXPECT_EQ(dc.GetWindowExt(), QSize(200, 300));
    EXPECT_EQ(dc.GetWindowOrg(), QPoint(-100, 50));
    // A zero extent cannot map anything and is refused.
    EXPECT_EQ(scaled.SetWindowExt(0.001, 1.0), QSize(200, 300));
    EXPECT_EQ(dc.GetWindowExt(), QSize(200, 300));
}

TEST_F(ScaledDCTest, LinesLandOnTheDeviceThroughTheMapping)
{
    QImage image(200, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CDeviceContext dc(&painter);
        SetViewMapping(dc);
        dc.SelectPen(LogicalPen{PS_SOLID, 0, RGB(255, 0, 0)});
        CScaledDC scaled(dc);
        scaled.MoveTo(10.0, 20.0); // device (20, 60)
        scaled.LineTo(60.0, 20.0); // device (120, 60)
    }
    EXPECT_EQ(image.pixelColor(70, 60), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(70, 40), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(150, 60), QColor(Qt::white));
}

TEST_F(ScaledDCTest, PenWidthIsALogicalLength)
{
    QImage image(200, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CDeviceContext dc(&painter);
        SetViewMapping(dc);
        // 5 mm wide: 10 device pixels at 0.5 mm per pixel.
        dc.SelectPen(LogicalPen{PS_SOLID, ScaleToLogical(dc, 5.0), RGB(0, 0, 255)});
        CScaledDC scaled(dc);
        scaled.MoveTo(10.0, 20.0);
        scaled.LineTo(60.0, 20.0);
    }
    EXPECT_EQ(image.pixelColor(70, 56), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(70, 64), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(70, 68), QColor(Qt::white));
}

TEST_F(ScaledDCTest, TextStaysUprightUnderTheYUpMapping)
{
    auto render = [](bool flipped) {
        QImage image(200, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CDeviceContext dc(&painter);
        QFont font;
        font.setPixelSize(20);
        dc.SelectFont(font);
        if (flipped) {
            SetViewMapping(dc);
            CScaledDC(dc).TextOut(10.0, 20.0, QStringLiteral("Fy")); // device (20, 60)
        } else {
            dc.TextOut(20, 60, QStringLiteral("Fy"));
        }
        painter.end();
        return image;
    };
    const QImage flipped = render(true);
    EXPECT_EQ(flipped, render(false));
    // The text hangs below its anchor, as on a plain device.
    bool inkBelow = false;
    for (int y = 61; y < 90 && !inkBelow; ++y)
        for (int x = 20; x < 60 && !inkBelow; ++x)
            inkBelow = flipped.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(inkBelow);
}

} // namespace

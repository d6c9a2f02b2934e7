#include "entities/devicecontext.h"
#include "entities/scaleddc.h"
#include "view/viewmapping.h"

#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The zoom window's corners on the device for clients of several shapes: the window
// grown by 2 % of its width, mapped with one scale on both axes, y up, the drawing
// centred across when narrower than the client, its lower edge 10 pixels above the
// bottom and everything 10 pixels to the right. Figures worked out by hand.
struct MappingCase {
    int cw, ch;
    CBox2D window;
    QSize viewportExt;
    QPoint viewportOrg;
    QPoint lowerLeft;  // device pixel of (xmin, ymin)
    QPoint upperRight; // device pixel of (xmax, ymax)
};

const MappingCase CASES[] = {
    // The new job's window in a client of nearly the same shape: the height limits.
    {1000, 600, CBox2D(0, 0, 1000, 600), QSize(975, -600), QPoint(22, 590), QPoint(41, 571), QPoint(978, 9)},
    // A square client: the width limits and the drawing stands on the lower edge.
    {800, 800, CBox2D(0, 0, 1000, 600), QSize(800, -492), QPoint(10, 790), QPoint(25, 775), QPoint(795, 313)},
    // A window around the origin.
    {1200, 300, CBox2D(-500, -100, 500, 100), QSize(1200, -277), QPoint(10, 290), QPoint(33, 267),
     QPoint(1187, 36)},
    // A tall client.
    {300, 900, CBox2D(0, 0, 100, 100), QSize(300, -300), QPoint(10, 890), QPoint(16, 884), QPoint(304, 596)},
    // A square window in a wide client is centred across.
    {1000, 500, CBox2D(0, 0, 100, 100), QSize(500, -500), QPoint(260, 490), QPoint(270, 480), QPoint(750, 0)},
};

TEST(ViewMapping, MapsTheZoomWindowOntoTheClientArea)
{
    for (const MappingCase& c : CASES) {
        SCOPED_TRACE(testing::Message() << c.cw << " x " << c.ch);
        const CViewMapping mapping = CViewMapping::ForScreen(c.window, QSize(c.cw, c.ch));
        EXPECT_EQ(mapping.GetDrawScale(), DRAW_SCALE_SCREEN);
        EXPECT_EQ(mapping.GetViewportExt(), c.viewportExt);
        EXPECT_EQ(mapping.GetViewportOrg(), c.viewportOrg);
        EXPECT_EQ(mapping.ModelToDevice(c.window.GetMinCorner()), c.lowerLeft);
        EXPECT_EQ(mapping.ModelToDevice(CPoint2D(c.window.xmax, c.window.ymax)), c.upperRight);
    }
}

TEST(ViewMapping, WindowExtentIsTheGrownWindowInHundredthsOfAMillimetre)
{
    const CViewMapping mapping = CViewMapping::ForScreen(CBox2D(10, 20, 110, 70), QSize(640, 480));
    // Grown by 2 mm (2 % of the width) on every side, also in y.
    EXPECT_EQ(mapping.GetWindowOrg(), QPoint(800, 1800));
    EXPECT_EQ(mapping.GetWindowExt(), QSize(10400, 5400));
}

TEST(ViewMapping, PixelsAndModelPointsRoundTrip)
{
    for (const MappingCase& c : CASES) {
        const CViewMapping mapping = CViewMapping::ForScreen(c.window, QSize(c.cw, c.ch));
        for (int x = 0; x < c.cw; x += 37) {
            for (int y = 0; y < c.ch; y += 41) {
                const QPoint pixel(x, y);
                ASSERT_EQ(mapping.ModelToDevice(mapping.DeviceToModel(pixel)), pixel) << x << ", " << y;
            }
        }
        // A model point comes back within half a pixel's length.
        const double pixelLength = double(mapping.GetWindowExt().width()) / mapping.GetViewportExt().width() / 100.0;
        for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(12.34, 56.78), c.window.GetCenter()}) {
            const CPoint2D back = mapping.DeviceToModel(mapping.ModelToDevice(p));
            EXPECT_NEAR(back.x, p.x, pixelLength * 0.5 + 0.01);
            EXPECT_NEAR(back.y, p.y, pixelLength * 0.5 + 0.01);
        }
    }
}

TEST(ViewMapping, AppliesItselfToADeviceContext)
{
    const CViewMapping mapping = CViewMapping::ForScreen(CBox2D(0, 0, 1000, 600), QSize(1000, 600));
    CDeviceContext dc;
    dc.SetDrawScale(1.0);
    mapping.Apply(dc);
    EXPECT_EQ(dc.GetDrawScale(), DRAW_SCALE_SCREEN);
    EXPECT_EQ(dc.GetWindowExt(), mapping.GetWindowExt());
    EXPECT_EQ(dc.GetViewportOrg(), mapping.GetViewportOrg());
    EXPECT_EQ(dc.LPtoDP(QPoint(0, 0)), QPoint(41, 571));
}

// The drawing's extents on printable areas of several shapes and sizes (device pixels).
struct PrintCase {
    const char* name;
    CBox2D extents;
    QSize page;
};

const PrintCase PRINT_CASES[] = {
    {"landscape picture on a portrait page", CBox2D(0, 0, 640, 480), QSize(794, 1123)},
    {"landscape picture on a landscape page", CBox2D(0, 0, 640, 480), QSize(1123, 794)},
    {"portrait drawing on a landscape page", CBox2D(0, 0, 210, 600), QSize(1123, 794)},
    {"small drawing on a 1200 dpi page", CBox2D(10.5, 20.7, 60.2, 50.9), QSize(9400, 13500)},
    {"drawing around the origin", CBox2D(-320.6, -240.4, 319.7, 239.9), QSize(4760, 6779)},
    {"drawing far from the origin", CBox2D(5000.2, 7000.8, 5640.9, 7480.1), QSize(794, 1123)},
    {"flat drawing", CBox2D(0, 100, 640, 100), QSize(794, 1123)},
};

TEST(ViewMapping, PrintingFitsTheWholeDrawingOnThePrintablePage)
{
    for (const PrintCase& c : PRINT_CASES) {
        SCOPED_TRACE(c.name);
        const CViewMapping mapping = CViewMapping::ForPrinter(c.extents, c.page);
        EXPECT_EQ(mapping.GetDrawScale(), DRAW_SCALE_PRINT);
        const QRect page(QPoint(0, 0), c.page);
        const CBox2D& e = c.extents;
        const QPoint lowerLeft = mapping.ModelToDevice(CPoint2D(e.xmin, e.ymin));
        const QPoint upperRight = mapping.ModelToDevice(CPoint2D(e.xmax, e.ymax));
        const QPoint upperLeft = mapping.ModelToDevice(CPoint2D(e.xmin, e.ymax));
        const QPoint lowerRight = mapping.ModelToDevice(CPoint2D(e.xmax, e.ymin));
        for (const QPoint& corner : {lowerLeft, upperRight, upperLeft, lowerRight})
            EXPECT_TRUE(page.contains(corner)) << corner.x() << ", " << corner.y();
        // x runs right and y up.
        EXPECT_LT(lowerLeft.x(), upperRight.x());
        EXPECT_LT(mapping.ModelToDevice(CPoint2D(e.xmin, e.ymin + 10)).y(), lowerLeft.y());
        // The drawing fills the page across or down.
        const int across = upperRight.x() - lowerLeft.x();
        const int down = lowerLeft.y() - upperRight.y();
        EXPECT_TRUE(across >= c.page.width() - 3 || down >= c.page.height() - 3) << across << " x " << down;
        // One scale on both axes.
        const QSize window = mapping.GetWindowExt();
        const QSize viewport = mapping.GetViewportExt();
        EXPECT_NEAR(double(viewport.width()) / window.width(), -double(viewport.height()) / window.height(),
                    1.0 / std::min(window.width(), window.height()));
    }
}

TEST(ViewMapping, PrintingCentresTheDrawingAcrossBelowTheTopOfThePage)
{
    // 640 x 480 mm on 794 x 1123 pixels: 793 / 640 pixels per millimetre.
    const CViewMapping mapping = CViewMapping::ForPrinter(CBox2D(0, 0, 640, 480), QSize(794, 1123));
    EXPECT_EQ(mapping.GetWindowExt(), QSize(64000, 48000));
    EXPECT_EQ(mapping.GetViewportExt(), QSize(793, -595));
    EXPECT_EQ(mapping.ModelToDevice(CPoint2D(0, 480)), QPoint(0, 0));
    EXPECT_EQ(mapping.ModelToDevice(CPoint2D(640, 0)), QPoint(793, 595));
    // A portrait drawing on a landscape page stands in the middle.
    const CViewMapping tall = CViewMapping::ForPrinter(CBox2D(0, 0, 300, 600), QSize(1001, 601));
    EXPECT_EQ(tall.ModelToDevice(CPoint2D(0, 600)), QPoint(350, 0));
    EXPECT_EQ(tall.ModelToDevice(CPoint2D(300, 0)), QPoint(650, 600));
}

TEST(ViewMapping, EmptyExtentsStillGiveAPrintMapping)
{
    const CViewMapping mapping = CViewMapping::ForPrinter(CBox2D(), QSize(794, 1123));
    EXPECT_GT(mapping.GetWindowExt().width(), 0);
    EXPECT_GT(mapping.GetWindowExt().height(), 0);
    EXPECT_NE(mapping.GetViewportExt().width(), 0);
    EXPECT_NE(mapping.GetViewportExt().height(), 0);
}

} // namespace

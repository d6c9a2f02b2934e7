#include "entities/devicecontext.h"
#include "entities/scaleddc.h"
#include "view/viewmapping.h"

#include <gtest/gtest.h>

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
        EXPECT_EQ(g_drawScale, 100.0);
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
    SetDrawScale(1.0);
    CDeviceContext dc;
    mapping.Apply(dc);
    EXPECT_EQ(g_drawScale, 100.0);
    EXPECT_EQ(dc.GetWindowExt(), mapping.GetWindowExt());
    EXPECT_EQ(dc.GetViewportOrg(), mapping.GetViewportOrg());
    EXPECT_EQ(dc.LPtoDP(QPoint(0, 0)), QPoint(41, 571));
}

TEST(ViewMapping, PrintingMapsTheDocumentExtentsBelowTheMargins)
{
    // 600 dots per inch, the printable area 100 dots from the paper's edge.
    const CViewMapping mapping = CViewMapping::ForPrinter(CBox2D(0, 0, 1000, 600), CBox2D(0, 0, 500, 300),
                                                          QSize(1000, 600), PrinterMetrics{600, 600, 100});
    EXPECT_EQ(g_drawScale, 1.0);
    EXPECT_EQ(mapping.GetWindowExt(), QSize(500, 300));
    EXPECT_EQ(mapping.GetViewportExt(), QSize(1000, -600));
    EXPECT_EQ(mapping.GetViewportOrg(), QPoint(550, 900));
    EXPECT_EQ(mapping.ModelToDevice(CPoint2D(0, 0)), QPoint(550, 900));
    EXPECT_EQ(mapping.ModelToDevice(CPoint2D(500, 300)), QPoint(1550, 300));
    SetDrawScale(100.0);
}

TEST(ViewMapping, EmptyDocumentExtentsKeepTheScreenWindowWhenPrinting)
{
    const CViewMapping mapping =
        CViewMapping::ForPrinter(CBox2D(0, 0, 1000, 600), CBox2D(), QSize(1000, 600), PrinterMetrics{96, 96, 0});
    EXPECT_GT(mapping.GetWindowExt().width(), 0);
    EXPECT_GT(mapping.GetWindowExt().height(), 0);
    SetDrawScale(100.0);
}

} // namespace

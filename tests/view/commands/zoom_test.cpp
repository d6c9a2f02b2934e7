/*
 * Checks the window a view shows over the model. A new job shows 0,0 to 1000,600; zoom in moves
 * each edge inward by a tenth of the current width or height, zoom out moves it outward by a
 * tenth, and one previous window is kept to swap back to. Boxes below a minimum size and Zoom All
 * on an empty job are refused, leaving the current window alone. Further cases cover the wheel,
 * scroll bars, pixel mapping and, through a parameterized table, Zoom All on drawings up to the
 * double range.
 */
#include "viewtest.h"

#include "entities/entline.h"
#include "resources/commandids.h"
#include "view/commandtable.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace {

using ZoomTest = ViewTest;

TEST_F(ZoomTest, NewJobShowsItsExtentsWithoutAPreviousWindow)
{
    ExpectBox(Window(), 0, 0, 1000, 600);
    EXPECT_FALSE(View().GetViewExtents().HasPrevious());
    EXPECT_EQ(View().GetCurrentLayerIndex(), Doc().GetPartLayerIndex());
}

TEST_F(ZoomTest, ZoomInAndOutMoveEveryEdgeByATenth)
{
    View().OnViewZoomIn();
    ExpectBox(Window(), 100, 60, 900, 540);
    View().OnViewZoomOut();
    // Zoom out works from the current 800 wide window, so each edge moves out by 80, giving 20 to
    // 980, not the start.
    ExpectBox(Window(), 20, 12, 980, 588);
}

TEST_F(ZoomTest, FiveStepsInAndOutDoNotGiveTheSameWindowBack)
{
    for (int i = 0; i < 5; ++i)
        View().OnViewZoomIn();
    for (int i = 0; i < 5; ++i)
        View().OnViewZoomOut();
    // Each step in keeps 0.8 of the width and each step out gives 1.2 times it, so the result is
    // 0.96 to the fifth of 1000, about 815.4, while the centre stays at 500.
    EXPECT_NEAR(Window().GetWidth(), 1000 * std::pow(0.8, 5) * std::pow(1.2, 5), 1e-6);
    EXPECT_NEAR(Window().GetCenter().x, 500, 1e-6);
}

TEST_F(ZoomTest, ZoomPreviousSwitchesBetweenTheLastTwoWindows)
{
    const CCommandRoute route({&View()});
    EXPECT_FALSE(route.Update(ID_VIEW_ZOOM_PREVIOUS).IsEnabled());
    View().OnViewZoomIn();
    EXPECT_TRUE(route.Update(ID_VIEW_ZOOM_PREVIOUS).IsEnabled());
    View().OnViewZoomPrevious();
    ExpectBox(Window(), 0, 0, 1000, 600);
    // A second press swaps back, so only one previous window is kept.
    View().OnViewZoomPrevious();
    ExpectBox(Window(), 100, 60, 900, 540);
}

TEST_F(ZoomTest, TooSmallWindowsAreIgnored)
{
    View().SetZoomWindow(CBox2D(0, 0, 1.99, 500));
    View().SetZoomWindow(CBox2D(10, 10, 500, 10.5));
    // A width of 1.99 and a height of 0.5 are refused and leave no previous window; a 2 by 2 box
    // is accepted.
    ExpectBox(Window(), 0, 0, 1000, 600);
    EXPECT_FALSE(View().GetViewExtents().HasPrevious());
    View().SetZoomWindow(CBox2D(10, 10, 12.0, 12.0));
    ExpectBox(Window(), 10, 10, 12, 12);
}

TEST_F(ZoomTest, ZoomAllShowsTheEntitiesAndIgnoresAnEmptyJob)
{
    View().OnViewZoomIn();
    View().ZoomToExtents(); // no entities: all-zero extents, refused
    ExpectBox(Window(), 100, 60, 900, 540);

    View().AddEntity(std::make_unique<CEntLine>(CPoint2D(-50, 20), CPoint2D(250, 120)));
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(CCommandRoute({&View()}).Execute(ID_VIEW_ZOOM_ALL));
    // Zoom All fits the window exactly to the line's box.
    ExpectBox(Window(), -50, 20, 250, 120);
}

// Whatever the drawing reaches, even beyond the range of numbers across, Zoom All leaves
// a view that shows and reads back its window.
struct FarDrawing {
    // Label printed by PrintTo and used as the instance name.
    const char* name;
    CPoint2D start;
    CPoint2D end;
};

void PrintTo(const FarDrawing& c, std::ostream* out) { *out << c.name; }

// Spans of 2e308 exceed the largest double, so a width or height computed from these ends
// infinite; the last case is a small box 5e7 from the origin.
const FarDrawing FAR_DRAWINGS[] = {
    {"AcrossTheRangeOfNumbers", {-1e308, 0}, {1e308, 100}},
    {"ToTheEndOfTheRange", {0, 0}, {1e308, 1e308}},
    {"AcrossBothAxes", {-1e308, -1e308}, {1e308, 1e308}},
    {"BeyondTheScreensReach", {5e7, 0}, {5e7 + 100, 100}},
};

class FarDrawingTable : public ZoomTest, public ::testing::WithParamInterface<FarDrawing> {};

TEST_P(FarDrawingTable, ZoomAllKeepsTheViewUsable)
{
    View().AddEntity(std::make_unique<CEntLine>(GetParam().start, GetParam().end));
    EXPECT_TRUE(CCommandRoute({&View()}).Execute(ID_VIEW_ZOOM_ALL));
    ExpectUsableView();
}

INSTANTIATE_TEST_SUITE_P(Drawings, FarDrawingTable, ::testing::ValuesIn(FAR_DRAWINGS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZoomTest, MouseWheelZoomsOneStepPerTurn)
{
    QWheelEvent away(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -360), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(View().viewport(), &away);
    // A delta of -360 widens 0..1000 by 100 on each side; the +120 that follows narrows the 1200
    // wide window to 960.
    ExpectBox(Window(), -100, -60, 1100, 660);
    QWheelEvent towards(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
    QApplication::sendEvent(View().viewport(), &towards);
    EXPECT_NEAR(Window().GetWidth(), 1200 * 0.8, 1e-9);
}

TEST_F(ZoomTest, ScrollBarsShowWhileTheJobReachesBeyondTheWindow)
{
    View().AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(1000, 600)));
    View().ZoomToExtents();
    EXPECT_FALSE(View().verticalScrollBar()->isVisible());
    for (int i = 0; i < 3; ++i)
        View().OnViewZoomIn();
    EXPECT_TRUE(View().verticalScrollBar()->isVisible());
    EXPECT_TRUE(View().horizontalScrollBar()->isVisible());

    // Position 0 puts the window's upper edge at the job's height, 100 its lower edge at 0.
    const double h = Window().GetHeight();
    View().verticalScrollBar()->setValue(0);
    // If the fitted window is 600 high, three zoom-ins leave h = 307.2, so ymin is 600 - 307.2 =
    // 292.8 cut to 292.
    EXPECT_DOUBLE_EQ(Window().ymin, std::trunc(600 - h));
    View().verticalScrollBar()->setValue(100);
    EXPECT_DOUBLE_EQ(Window().ymin, 0);
    EXPECT_DOUBLE_EQ(Window().GetHeight(), h);
    View().horizontalScrollBar()->setValue(100);
    // Likewise, with a width of 512, position 100 gives xmax = 488 + 512 = 1000, the job's right
    // edge.
    EXPECT_DOUBLE_EQ(Window().xmax, std::trunc(1000 - Window().GetWidth()) + Window().GetWidth());
}

TEST_F(ZoomTest, ClientPixelsBecomeModelPoints)
{
    const CViewMapping mapping = View().GetMapping();
    const QPoint origin = mapping.ModelToDevice(CPoint2D(0, 0));
    const CPoint2D model = View().ClientToModel(origin);
    // Pixels are whole numbers, so the round trip lands within 1.5 units of the origin.
    EXPECT_NEAR(model.x, 0, 1.5);
    EXPECT_NEAR(model.y, 0, 1.5);
    // y grows upwards.
    EXPECT_GT(View().ClientToModel(origin - QPoint(0, 100)).y, model.y);
}

} // namespace

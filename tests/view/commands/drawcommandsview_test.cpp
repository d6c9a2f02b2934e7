/*
 * Runs drawing commands by sending real mouse clicks and key presses to the view's viewport. Each
 * test first queues its input as steps in CUserSteps, then executes the command through the
 * command route. The queued steps are played while the command waits inside its own nested event
 * loop, so Execute returns only after the command has ended. The checks that follow therefore see
 * the finished entity on the current layer. Clicked pixels are turned into model points with the
 * view's own ClientToModel, so the expectations hold at whatever zoom the view starts with.
 */
#include "viewtest.h"
#include "usersteps.h"

#include "entities/entarc.h"
#include "entities/entline.h"
#include "entities/entpline.h"
#include "entities/layer.h"
#include "geometry/contour2d.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "view/commandtable.h"

#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

// Drawing commands driven by real mouse and key events on the view, through the program's
// own nested event loops.
class DrawOnScreenTest : public ViewTest {
protected:
    DrawOnScreenTest()
    {
        // The window must be active and the view focused, or the key clicks queued by ThenKey
        // would not reach the view.
        QApplication::setActiveWindow(&m_window);
        View().setFocus();
    }
    // Resets the remembered command so the next test does not start with this test's last command.
    ~DrawOnScreenTest() override { g_previousCommand = CMD_NONE; }

    QWidget* Area() { return View().viewport(); }
    CPoint2D Model(const QPoint& pixel) { return View().ClientToModel(pixel); }

    void Then(std::function<void()> step) { m_steps.Then(std::move(step)); }
    // Moves the cursor before clicking, so the view has already seen the pointer at the pixel when
    // the button goes down.
    void ThenClick(const QPoint& pixel)
    {
        Then([this, pixel] {
            QTest::mouseMove(Area(), pixel);
            QTest::mouseClick(Area(), Qt::LeftButton, {}, pixel);
        });
    }
    void ThenKey(Qt::Key key)
    {
        Then([this, key] { QTest::keyClick(&View(), key); });
    }

    bool Execute(int command) { return CCommandRoute({&View()}).Execute(command); }

    const EntityList& Entities() { return View().GetCurrentLayer()->GetEntities(); }

    CUserSteps m_steps;
};

void ExpectSamePoint(const CPoint2D& actual, const CPoint2D& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

TEST_F(DrawOnScreenTest, LineBetweenTwoClicksWithTheBandFollowingTheMouse)
{
    const QPoint first(100, 100);
    const QPoint second(400, 300);
    ThenClick(first);
    QImage beforeMove;
    QImage afterMove;
    Then([&] {
        beforeMove = View().GetImage();
        const QPoint pixel(250, 200);
        // A bare move with no button held, sent synchronously to the viewport, so the band follows
        // the cursor without placing a point.
        QMouseEvent move(QEvent::MouseMove, pixel, Area()->mapToGlobal(pixel), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(Area(), &move);
    });
    // The request takes the move once the step has returned to its loop.
    Then([&] { afterMove = View().GetImage(); });
    ThenClick(second);
    // Returns only once the second click has finished the line; the queued steps ran during this
    // call.
    ASSERT_TRUE(Execute(ID_INSERT_LINE));
    EXPECT_NE(afterMove, beforeMove); // the line band drew
    ASSERT_EQ(Entities().size(), 1u);
    ASSERT_EQ(Entities()[0]->GetKind(), KIND_LINE);
    const CLine2D& line = static_cast<const CEntLine&>(*Entities()[0]).GetLine();
    ExpectSamePoint(line.GetStartPoint(), Model(first));
    ExpectSamePoint(line.GetEndPoint(), Model(second));
    EXPECT_EQ(g_currentCommand, CMD_NONE);
}

TEST_F(DrawOnScreenTest, CircleCenterRadiusAsksAgainAfterAClickOnTheCentre)
{
    const QPoint centre(300, 300);
    const QPoint rim(360, 220);
    ThenClick(centre);
    // A second click on the centre would give a zero radius, so the command shows
    // IDS_RADIUS_NOT_POSITIVE and asks again; the rim click then makes the circle.
    ThenClick(centre);
    ThenClick(rim);
    ASSERT_TRUE(Execute(ID_INSERT_CIRCLE_CENTER_RADIUS));
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_RADIUS_NOT_POSITIVE});
    ASSERT_EQ(Entities().size(), 1u);
    ASSERT_EQ(Entities()[0]->GetKind(), KIND_ARC);
    const CArc2D& arc = static_cast<const CEntArc&>(*Entities()[0]).GetArc();
    ExpectSamePoint(arc.GetCentre(), Model(centre));
    EXPECT_NEAR(arc.GetRadius(), Distance(Model(centre), Model(rim)), 1e-9);
    EXPECT_TRUE(arc.IsFullCircle());
}

TEST_F(DrawOnScreenTest, ArcThreePointsAsksAgainForAThirdClickOnTheLine)
{
    const QPoint first(100, 300);
    const QPoint second(300, 300);
    ThenClick(first);
    ThenClick(second);
    // (500, 300) lies on the line y = 300 through the first two clicks, so it is refused with
    // IDS_POINTS_ON_ONE_LINE; (200, 200) is then taken as the third point.
    ThenClick(QPoint(500, 300));
    ThenClick(QPoint(200, 200));
    ASSERT_TRUE(Execute(ID_INSERT_ARC_3POINTS));
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_POINTS_ON_ONE_LINE});
    ASSERT_EQ(Entities().size(), 1u);
    ASSERT_EQ(Entities()[0]->GetKind(), KIND_ARC);
    const CArc2D& arc = static_cast<const CEntArc&>(*Entities()[0]).GetArc();
    // The arc runs from the first click to the last accepted one and passes through the second.
    ExpectSamePoint(arc.GetStartPoint(), Model(first));
    ExpectSamePoint(arc.GetEndPoint(), Model(QPoint(200, 200)));
    EXPECT_TRUE(arc.IsPointOn(Model(second)));
}

TEST_F(DrawOnScreenTest, FreeHandClosedWithCAndEndedWithEsc)
{
    const std::vector<QPoint> clicks{{100, 100}, {300, 120}, {250, 300}};
    for (const QPoint& pixel : clicks)
        ThenClick(pixel);
    // C closes the outline back to the first click, and Esc then ends the command without adding a
    // point.
    ThenKey(Qt::Key_C);
    ThenKey(Qt::Key_Escape);
    ASSERT_TRUE(Execute(ID_INSERT_FREE_HAND));
    ASSERT_EQ(Entities().size(), 1u);
    ASSERT_EQ(Entities()[0]->GetKind(), KIND_PLINE);
    const CContour2D& contour = *static_cast<const CEntPline&>(*Entities()[0]).GetContour();
    ASSERT_EQ(contour.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        ExpectSamePoint(contour.GetAt(i)->GetStartPoint(), Model(clicks[std::size_t(i)]));
    EXPECT_TRUE(contour.IsClosed());
    // One undo step takes the polyline away again.
    EXPECT_TRUE(Execute(ID_EDIT_UNDO));
    EXPECT_TRUE(Entities().empty());
}

} // namespace

/*
 * Tests that run view commands on simulated mouse and key events, each queued with Then before the
 * command that uses it is started. The queued steps run once that command is waiting for input
 * inside its own nested event loop. The fixture makes the window active and gives the view focus,
 * so that key clicks and window shortcuts see the same keyboard a user would. A one-minute
 * watchdog cancels any request the steps leave waiting, so a broken test fails rather than hangs.
 * Model() reads the view's mapping before a zoom or pan changes it, which is why expected points
 * are taken first.
 */
#include "viewtest.h"
#include "usersteps.h"

#include "geometry/distancereport.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "view/commandtable.h"
#include "view/input/pointinput.h"

#include <QShortcut>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Zoom Window, Pan, zoom at the cursor and Inquire Distance driven by real mouse and key
// events on the view, through the program's own nested event loops.
class InputCommandTest : public ViewTest {
protected:
    InputCommandTest()
    {
        // Without an active window and a focused view the key clicks and the QShortcut objects of
        // the tests would not see the keys.
        QApplication::setActiveWindow(&m_window);
        View().setFocus();
        // A request that the steps do not end fails the test instead of waiting forever (a
        // minute is far longer than the steps take on a busy machine).
        m_watchdog.setSingleShot(true);
        QObject::connect(&m_watchdog, &QTimer::timeout, [this] {
            ADD_FAILURE() << "a request was still waiting";
            // The empty callback is enough: cancelling ends the waiting request, so the command
            // returns and the test can report the failure.
            View().CancelInput([] {});
        });
        m_watchdog.start(60000);
    }

    QWidget* Area() { return View().viewport(); }
    // Call this before the command runs: once the window changes, the same pixel gives another
    // model point.
    CPoint2D Model(const QPoint& pixel) { return View().ClientToModel(pixel); }

    void Then(std::function<void()> step) { m_steps.Then(std::move(step)); }

    // The move halfway between press and release gives the request a move event with the button
    // held, as a real drag does, before it reaches the end point.
    void Drag(const QPoint& from, const QPoint& to)
    {
        QTest::mousePress(Area(), Qt::LeftButton, {}, from);
        QTest::mouseMove(Area(), (from + to) / 2);
        QTest::mouseMove(Area(), to);
        QTest::mouseRelease(Area(), Qt::LeftButton, {}, to);
    }

    CUserSteps m_steps;
    QTimer m_watchdog;
};

// The new window is the model rectangle of the two dragged corners, to 1e-6. Zooming leaves no
// undo step, and the current command goes back to CMD_NONE.
TEST_F(InputCommandTest, ZoomWindowShowsTheDraggedRectangle)
{
    const QPoint from(100, 400);
    const QPoint to(500, 150);
    const CPoint2D a = Model(from);
    const CPoint2D b = Model(to);
    Then([&] { Drag(from, to); });
    // The command id goes through the command route, as a menu choice or shortcut would, rather
    // than through the handler directly.
    EXPECT_TRUE(CCommandRoute({&View()}).Execute(ID_VIEW_ZOOM_WINDOW));
    ExpectBox(Window(), a.x, a.y, b.x, b.y, 1e-6);
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
    EXPECT_EQ(g_currentCommand, CMD_NONE);
}

// Zoom Window runs twice: once ended by a right click, once by Esc in the middle of a drag.
// Neither run may change the window.
TEST_F(InputCommandTest, ZoomWindowEndsWithoutEffectOnARightClickOrEsc)
{
    const CBox2D before = Window();
    Then([&] { QTest::mouseClick(Area(), Qt::RightButton, {}, QPoint(100, 100)); });
    View().OnViewZoomWindow();
    Then([&] {
        QTest::mousePress(Area(), Qt::LeftButton, {}, QPoint(100, 100));
        QTest::keyClick(&View(), Qt::Key_Escape);
    });
    View().OnViewZoomWindow();
    ExpectBox(Window(), before.xmin, before.ymin, before.xmax, before.ymax);
}

// Panning moves the window by a − b, so the model point under the press ends under the release.
// For example, with a.x = 10 and b.x = 20 the window moves 10 to the left.
TEST_F(InputCommandTest, PanMovesTheDrawingWithTheMouse)
{
    const CBox2D before = Window();
    const QPoint from(300, 300);
    const QPoint to(400, 250);
    const CPoint2D a = Model(from);
    const CPoint2D b = Model(to);
    Then([&] { Drag(from, to); });
    View().OnViewPan();
    ExpectBox(Window(), before.xmin + a.x - b.x, before.ymin + a.y - b.y, before.xmax + a.x - b.x,
              before.ymax + a.y - b.y, 1e-6);
}

// The command reads the cursor position itself, not a mouse event, hence QCursor::setPos. The
// result is a 100-unit square centred on p, from p − 50 to p + 50.
TEST_F(InputCommandTest, ZoomAtTheCursorShowsA100MillimetreSquare)
{
    const QPoint pixel(320, 240);
    const CPoint2D p = Model(pixel);
    QCursor::setPos(Area()->mapToGlobal(pixel));
    EXPECT_TRUE(CCommandRoute({&View()}).Execute(ID_VIEW_ZOOM_AT_CURSOR));
    ExpectBox(Window(), p.x - 50, p.y - 50, p.x + 50, p.y + 50, 1e-6);
}

// The move before the second click lets the request follow the cursor first. Exactly one message
// is expected, whose text is DistanceReport of the two model points.
TEST_F(InputCommandTest, InquireDistanceReportsTheTwoClickedPoints)
{
    const QPoint first(100, 100);
    const QPoint second(400, 300);
    const CPoint2D p1 = Model(first);
    const CPoint2D p2 = Model(second);
    Then([&] { QTest::mouseClick(Area(), Qt::LeftButton, {}, first); });
    Then([&] {
        QTest::mouseMove(Area(), second);
        QTest::mouseClick(Area(), Qt::LeftButton, {}, second);
    });
    EXPECT_TRUE(CCommandRoute({&View()}).Execute(ID_TOOLS_INQUIRE_DISTANCE));
    ASSERT_EQ(m_messages.Ids(), std::vector<int>{IDS_DISTANCE_REPORT});
    EXPECT_EQ(m_messages.Messages()[0].text, DistanceReport(p1, p2));
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
}

// In the first run, C closes the second request on the first point, so both points are the same.
// In the second run a right click ends it. Neither run may show a message.
TEST_F(InputCommandTest, InquireDistanceSaysNothingForTheSamePointOrARightClick)
{
    Then([&] { QTest::mouseClick(Area(), Qt::LeftButton, {}, QPoint(100, 100)); });
    Then([&] { QTest::keyClick(&View(), Qt::Key_C); });
    View().OnToolsInquireDistance();
    Then([&] { QTest::mouseClick(Area(), Qt::LeftButton, {}, QPoint(100, 100)); });
    Then([&] { QTest::mouseClick(Area(), Qt::RightButton, {}, QPoint(200, 100)); });
    View().OnToolsInquireDistance();
    EXPECT_TRUE(m_messages.Ids().empty());
}

// While a point request waits, it takes Esc, Delete, the digits and the arrows itself, so their
// window shortcuts must not fire. F7 is no request key and still reaches its shortcut.
TEST_F(InputCommandTest, TheRequestTakesItsKeysBeforeTheShortcuts)
{
    int deselected = 0;
    int gridToggled = 0;
    QShortcut esc(QKeySequence(Qt::Key_Escape), &m_window);
    QObject::connect(&esc, &QShortcut::activated, [&] { ++deselected; });
    QShortcut f7(QKeySequence(Qt::Key_F7), &m_window);
    QObject::connect(&f7, &QShortcut::activated, [&] { ++gridToggled; });
    int deleted = 0;
    QShortcut del(QKeySequence(Qt::Key_Delete), &m_window);
    QObject::connect(&del, &QShortcut::activated, [&] { ++deleted; });

    // Typed step and arrow from the keyboard; F7 is no request key and reaches its shortcut.
    Then([&] {
        QTest::keyClick(&View(), Qt::Key_F7);
        QTest::keyClick(&View(), Qt::Key_Delete);
        QTest::keyClicks(&View(), QStringLiteral("12"));
        QTest::keyClick(&View(), Qt::Key_Up);
    });
    CPoint2D point(5, 5);
    int status = POINT_WAITING;
    EXPECT_TRUE(View().GetPoint(point, nullptr, status));
    EXPECT_EQ(status, POINT_ACCEPTED);
    // The typed step 12 with Up moves from the entry point (5, 5) to y = 5 + 12 = 17.
    EXPECT_NEAR(point.y, 17, 1e-9);
    EXPECT_EQ(gridToggled, 1);
    EXPECT_EQ(deleted, 0);

    Then([&] { QTest::keyClick(&View(), Qt::Key_Escape); });
    // Esc cancels the request without triggering the deselect shortcut.
    EXPECT_FALSE(View().GetPoint(point, nullptr, status));
    EXPECT_EQ(deselected, 0);
    // Outside a request the shortcut has the key.
    QTest::keyClick(&View(), Qt::Key_Escape);
    EXPECT_EQ(deselected, 1);
}

// The first two texts are the X and Y fields. Submitting them ends the waiting request with
// POINT_TYPED at (12, 34).
TEST_F(InputCommandTest, OkOfTheInputBarEndsTheWaitingRequest)
{
    Then([&] { View().SubmitInputBar({QStringLiteral("12"), QStringLiteral("34"), {}, {}, {}, {}}); });
    CPoint2D point;
    int status = POINT_WAITING;
    EXPECT_TRUE(View().GetPoint(point, nullptr, status));
    EXPECT_EQ(status, POINT_TYPED);
    EXPECT_NEAR(point.x, 12, 1e-9);
    EXPECT_NEAR(point.y, 34, 1e-9);
}

// While this view's request waits, a Zoom Window of a second view runs nested inside it. The click
// at early, made while the other view's request waits, must not end this view's request: only the
// click at late does.
TEST_F(InputCommandTest, ARequestOfAnotherViewNestedInsideTakesOnlyItsOwnEvents)
{
    CKestrovaDoc otherDoc;
    auto* other = new CKestrovaView(otherDoc);
    m_area->addSubWindow(other)->show();
    // Tiling shows both subwindows, so clicks at these viewport pixels land on visible widgets.
    m_area->tileSubWindows();
    const QPoint early(60, 60);
    const QPoint late(120, 90);
    const CPoint2D expected = Model(late);

    bool zoomed = false;
    // The inner Then steps are queued from inside a running step, so they run in order while the
    // nested zoom request waits.
    Then([&] {
        // A zoom of the other view while this view's request waits.
        Then([&] { QTest::mouseClick(Area(), Qt::LeftButton, {}, early); });
        Then([&] {
            QTest::mousePress(other->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
            QTest::mouseRelease(other->viewport(), Qt::LeftButton, {}, QPoint(80, 60));
        });
        other->OnViewZoomWindow();
        // HasPrevious shows that the other view's zoom really changed its extents.
        zoomed = other->GetViewExtents().HasPrevious();
        Then([&] { QTest::mouseClick(Area(), Qt::LeftButton, {}, late); });
    });
    CPoint2D point;
    int status = POINT_WAITING;
    EXPECT_TRUE(View().GetPoint(point, nullptr, status));
    EXPECT_TRUE(zoomed);
    EXPECT_NEAR(point.x, expected.x, 1e-9);
    EXPECT_NEAR(point.y, expected.y, 1e-9);
    // Deleting the subwindow also deletes the view it holds.
    delete other->parentWidget();
}

} // namespace

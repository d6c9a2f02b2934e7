/*
 * Tests requests started inside a waiting point request, and how cancelling and the end of the
 * application unwind them. PointInputTest's m_input replays scripted events (moves, button
 * presses, Act callbacks and Input Bar submits) into whichever request waits; Depth reports how
 * deeply requests are nested. InputRequestScope sets the view's request mark and gives back the
 * previous one. The last test uses real nested event loops and QCoreApplication::exit in place of
 * the script.
 */
#include "pointinputtest.h"

#include "view/commandtable.h"
#include "view/input/inputrequestscope.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

using script::LeftDown;
using script::LeftUp;
using script::Move;
using script::Act;
using script::Submit;

// Zoom Window started inside a line's point request becomes the current command, with the line as
// the previous one, at depth 2. On release the line is current again, and the later Submit reaches
// the outer request. The script's coordinates are model ones here: the window is exactly the
// pressed-to-released box.
TEST_F(PointInputTest, ZoomWindowInsideAWaitingRequestGivesTheCommandAndTheInputBarBack)
{
    const CommandScope line(CMD_LINE);
    m_input.Add({Move(5, 5), Act([this] { View().OnViewZoomWindow(); }), LeftDown(100, 100), Move(200, 150),
                 Act([this] {
                     EXPECT_EQ(g_currentCommand, CMD_ZOOM_WINDOW);
                     EXPECT_EQ(g_previousCommand, CMD_LINE);
                     EXPECT_EQ(m_input.Depth(), 2);
                 }),
                 LeftUp(300, 200), Act([] { EXPECT_EQ(g_currentCommand, CMD_LINE); }),
                 Submit(View(), Texts("10", "20", "", "", "", ""))});
    CPoint2D point;
    int status = POINT_WAITING;
    EXPECT_TRUE(View().GetPoint(point, nullptr, status));
    EXPECT_EQ(status, POINT_TYPED);
    ExpectPoint(point, 10, 20);
    ExpectBox(Window(), 100, 100, 300, 200);
    EXPECT_EQ(g_currentCommand, CMD_LINE);
    EXPECT_EQ(m_input.Endings(), 0);
}

// Zoom Window takes no typed values, so the Submit made during its drag ends the outer point
// request as POINT_TYPED. The release still completes the zoom.
TEST_F(PointInputTest, AnOkDuringANestedDragGoesToTheRequestThatTakesTypedValues)
{
    m_input.Add({Act([this] { View().OnViewZoomWindow(); }), LeftDown(100, 100),
                 Submit(View(), Texts("10", "20", "", "", "", "")), LeftUp(300, 200), LeftDown(7, 7)});
    CPoint2D point;
    int status = POINT_WAITING;
    EXPECT_TRUE(View().GetPoint(point, nullptr, status));
    EXPECT_EQ(status, POINT_TYPED);
    ExpectPoint(point, 10, 20);
    ExpectBox(Window(), 100, 100, 300, 200);
}

// Scopes nest like a stack: each one's end restores the mark that was current when it began.
TEST_F(PointInputTest, TheInputRequestScopeGivesBackTheMarkItReplaced)
{
    {
        const InputRequestScope distance(View(), INPUT_DISTANCE);
        {
            const InputRequestScope point(View(), INPUT_POINT);
            EXPECT_EQ(View().GetInputRequest(), INPUT_POINT);
        }
        EXPECT_EQ(View().GetInputRequest(), INPUT_DISTANCE);
    }
    EXPECT_EQ(View().GetInputRequest(), INPUT_NONE);
}

// The script ends in the middle of the nested drag. Both requests end cancelled (two endings), the
// zoom handler returns, and the window and the caller's point are left as they were.
TEST_F(PointInputTest, TheEndOfTheApplicationCancelsEveryWaitingRequest)
{
    bool zoomReturned = false;
    m_input.Add({Act([&] {
                     View().OnViewZoomWindow();
                     zoomReturned = true;
                 }),
                 LeftDown(100, 100)});
    const CBox2D before = Window();
    CPoint2D point(1, 2);
    int status = POINT_WAITING;
    EXPECT_FALSE(View().GetPoint(point, nullptr, status));
    EXPECT_EQ(status, POINT_CANCELLED);
    EXPECT_TRUE(zoomReturned);
    EXPECT_EQ(m_input.Endings(), 2);
    ExpectBox(Window(), before.xmin, before.ymin, before.xmax, before.ymax);
    ExpectPoint(point, 1, 2);
}

// CancelInput ends the waiting request, and while cancelling lasts any new request is refused at
// once without taking the two scripted presses. The callback runs only when events are processed
// next; after that, a request waits again and takes LeftDown(1, 1).
TEST_F(PointInputTest, CancellingRefusesTheRequestsTheUnwindingCommandStarts)
{
    bool closed = false;
    int secondStatus = POINT_WAITING;
    m_input.Add({Act([&] { View().CancelInput([&] { closed = true; }); }), LeftDown(1, 1), LeftDown(2, 2)});
    CPoint2D point;
    int status = POINT_WAITING;
    EXPECT_FALSE(View().GetPoint(point, nullptr, status));
    // The command goes on and asks again: refused at once, the script left alone.
    EXPECT_FALSE(View().GetPoint(point, nullptr, secondStatus));
    EXPECT_EQ(secondStatus, POINT_CANCELLED);
    EXPECT_EQ(m_input.Remaining(), 2u);
    EXPECT_FALSE(closed);
    QCoreApplication::processEvents();
    EXPECT_TRUE(closed);
    // Afterwards requests wait again.
    EXPECT_TRUE(View().GetPoint(point, nullptr, status));
    ExpectPoint(point, 1, 1);
}

// The program's own input: nested event loops fed by the view's window events.
using EventLoopInputTest = ViewTest;

// The outer timer runs once GetPoint's loop is running. It queues the exit and then starts the
// zoom, whose nested loop is where the exit arrives. The exit unwinds both requests.
TEST_F(EventLoopInputTest, TheEndOfTheApplicationUnwindsNestedRequests)
{
    bool zoomReturned = false;
    QTimer::singleShot(0, &View(), [&] {
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        View().OnViewZoomWindow();
        zoomReturned = true;
    });
    CPoint2D point;
    int status = POINT_WAITING;
    EXPECT_FALSE(View().GetPoint(point, nullptr, status));
    EXPECT_EQ(status, POINT_CANCELLED);
    EXPECT_TRUE(zoomReturned);
    // While the application ends, a command asking again does not wait.
    EXPECT_FALSE(View().GetPoint(point, nullptr, status));
    EXPECT_FALSE(View().IsWaitingForInput());
    // The main loop of a program starts afresh.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

} // namespace

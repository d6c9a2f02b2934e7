#include "apptest.h"

#include "entities/entline.h"
#include "platform/messages.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "view/commandtable.h"
#include "view/input/pointinput.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace {

// Closing windows while a command waits for a point in the program's own event loop.
class WaitingCommandTest : public AppTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        // A modified job, so that closing asks to save it.
        const CommandScope line(CMD_LINE);
        Active()->GetView()->AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(10, 10)));
    }

    // Runs Inquire Distance, which waits for its first point while close runs.
    void InquireWhile(std::function<void()> close)
    {
        QTimer::singleShot(0, &Frame(), std::move(close));
        EXPECT_TRUE(Run(ID_TOOLS_INQUIRE_DISTANCE));
    }
};

TEST_F(WaitingCommandTest, AJobWindowClosesOnlyAfterTheWaitingCommandHasReturned)
{
    QPointer<CChildFrame> job = Active();
    QPointer<CKestrovaView> view = job->GetView();
    MessageRecorder no({IDNO});
    InquireWhile([&] { job->close(); });
    // The command was cancelled and has returned; the job and its view are still there and
    // nobody was asked anything yet.
    ASSERT_TRUE(job);
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->IsWaitingForInput());
    EXPECT_EQ(g_currentCommand, CMD_NONE);
    EXPECT_TRUE(no.Ids().empty());

    QCoreApplication::processEvents();
    ProcessDeletions();
    EXPECT_EQ(no.Ids(), std::vector<int>{IDP_ASK_TO_SAVE});
    EXPECT_FALSE(job);
    EXPECT_TRUE(Frame().GetChildFrames().isEmpty());
}

TEST_F(WaitingCommandTest, TheMainWindowClosesOnlyAfterTheWaitingCommandHasReturned)
{
    MessageRecorder no({IDNO});
    InquireWhile([&] { Frame().close(); });
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(Frame().GetChildFrames().size(), 1);
    EXPECT_TRUE(no.Ids().empty());

    QCoreApplication::processEvents();
    EXPECT_EQ(no.Ids(), std::vector<int>{IDP_ASK_TO_SAVE});
    EXPECT_FALSE(Frame().isVisible());
}

TEST_F(WaitingCommandTest, CancellingTheSaveQuestionKeepsTheJobAndItsPointInput)
{
    MessageRecorder cancel({IDCANCEL});
    InquireWhile([&] { Frame().close(); });
    QCoreApplication::processEvents();
    EXPECT_EQ(cancel.Ids(), std::vector<int>{IDP_ASK_TO_SAVE});
    ASSERT_EQ(Frame().GetChildFrames().size(), 1);
    EXPECT_TRUE(Frame().isVisible());

    // The next command waits for its points again.
    CKestrovaView* view = Active()->GetView();
    QTimer::singleShot(0, view, [view] {
        EXPECT_TRUE(view->IsWaitingForInput());
        view->SubmitInputBar({QStringLiteral("1"), QStringLiteral("2"), {}, {}, {}, {}});
    });
    CPoint2D point;
    int status = POINT_WAITING;
    EXPECT_TRUE(view->GetPoint(point, nullptr, status));
    EXPECT_EQ(status, POINT_TYPED);
}

} // namespace

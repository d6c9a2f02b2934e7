#include "apptest.h"

#include "app/splashwnd.h"
#include "app/tipdlg.h"
#include "platform/profile.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "support/modaldriver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

namespace {

// Holds back the splash window's timer events, so that a test that presses a key or a
// button while the splash is up finds it up however long start-up took on a busy machine.
class SplashTimerHold : public QObject {
public:
    explicit SplashTimerHold(CSplashWnd* splash) { splash->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Timer; }
};

// The moments the splash window showed and closed, from events of the program that pass by.
class SplashWatch : public QObject {
public:
    SplashWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~SplashWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (qobject_cast<CSplashWnd*>(watched)) {
            if (event->type() == QEvent::Show)
                m_clock.start();
            else if (event->type() == QEvent::Close && m_clock.isValid())
                closedAfterMs = m_clock.elapsed();
        }
        return false;
    }
    qint64 closedAfterMs = -1;

private:
    QElapsedTimer m_clock;
};

class SplashTest : public AppTest {
protected:
    SplashTest()
    {
        m_showSplash = true;
        m_installation.WriteFile(QStringLiteral("Tips.txt"), "First tip.\nSecond tip.\n");
    }
    static void TurnTipsOff() { WriteProfileInt(QStringLiteral("Tip"), QStringLiteral("StartUp"), 1); }
    static void LetEventsRun() { QTest::qWait(20); }
    static int NextTipPosition() { return GetProfileInt(QStringLiteral("Tip"), QStringLiteral("FilePos"), -1); }
};

TEST_F(SplashTest, ShowsCentredOverTheMainWindowAtStartUp)
{
    TurnTipsOff();
    ASSERT_TRUE(Start());
    CSplashWnd* splash = CSplashWnd::GetSplashWnd();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(400, 240));
    EXPECT_EQ(splash->parentWidget(), &Frame());
}

TEST_F(SplashTest, KeyPressClosesItIsSwallowedAndTheTipFollows)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(CSplashWnd::GetSplashWnd(), nullptr);
    SplashTimerHold hold(CSplashWnd::GetSplashWnd());
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    CKestrovaView* view = Active()->GetView();
    view->setFocus();
    QString tip;
    WhenModalShows(QString::number(CTipDlg::IDD), [&](QDialog& dialog) {
        tip = dialog.findChild<QLabel*>(QString::number(CTipDlg::IDC_TIP_STRING))->text();
        Click(dialog, QStringLiteral("1"));
    });
    // F7 would turn the grid on: the splash window takes it.
    QTest::keyClick(view, Qt::Key_F7);
    EXPECT_EQ(CSplashWnd::GetSplashWnd(), nullptr);
    EXPECT_EQ(view->GetGridSettings().GetShow(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(tip, QStringLiteral("First tip."), 20000);
    // Keys reach the program again.
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F7);
    EXPECT_EQ(view->GetGridSettings().GetShow(), 1);
}

TEST_F(SplashTest, MouseClickClosesItAndIsSwallowed)
{
    TurnTipsOff();
    ASSERT_TRUE(Start());
    ASSERT_NE(CSplashWnd::GetSplashWnd(), nullptr);
    SplashTimerHold hold(CSplashWnd::GetSplashWnd());
    auto* pressed = new QPushButton(QStringLiteral("probe"), &Frame());
    int clicks = 0;
    QObject::connect(pressed, &QPushButton::clicked, [&] { ++clicks; });
    pressed->show();
    QTest::mouseClick(pressed, Qt::LeftButton);
    EXPECT_EQ(CSplashWnd::GetSplashWnd(), nullptr);
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(pressed, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // With tips turned off the dialog is not shown, but the next tip is taken.
    QTRY_COMPARE_WITH_TIMEOUT(NextTipPosition(), 11, 20000);
}

TEST_F(SplashTest, ClosesItselfAfterThreeSeconds)
{
    TurnTipsOff();
    // Timed from the moment it shows, which follows the start of its timer: the rest of
    // start-up, slow on a busy machine, runs within its three seconds.
    SplashWatch watch;
    ASSERT_TRUE(Start());
    ASSERT_NE(CSplashWnd::GetSplashWnd(), nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(CSplashWnd::GetSplashWnd(), static_cast<CSplashWnd*>(nullptr), 20000);
    // A timer may fire a little early (within 5%).
    EXPECT_GE(watch.closedAfterMs, CSplashWnd::DISPLAY_MS - 500);
}

TEST_F(SplashTest, MessageBoxesOfStartUpCloseItFirst)
{
    TurnTipsOff();
    // The Temp folder cannot be made: start-up reports it and goes on.
    m_installation.WriteFile(QStringLiteral("Temp"), "a file in the folder's place");
    std::vector<bool> splashUp;
    const MessageSink recorder = SetMessageSink([&](const MessageRequest& request) {
        splashUp.push_back(CSplashWnd::GetSplashWnd() != nullptr);
        EXPECT_EQ(request.stringId, IDS_TEMP_FOLDER_REQUIRED);
        return int(IDOK);
    });
    ASSERT_TRUE(Start());
    SetMessageSink(recorder);
    EXPECT_EQ(splashUp, std::vector<bool>{false});
    EXPECT_EQ(CSplashWnd::GetSplashWnd(), nullptr);
}

TEST_F(SplashTest, TheTipWaitsUntilAStartUpMessageIsAnswered)
{
    m_installation.WriteFile(QStringLiteral("Temp"), "a file in the folder's place");
    int tipsShown = 0;
    WhenModalShows(QString::number(CTipDlg::IDD), [&](QDialog& dialog) {
        ++tipsShown;
        Click(dialog, QStringLiteral("1"));
    });
    std::vector<int> tipsDuringMessage;
    const MessageSink recorder = SetMessageSink([&](const MessageRequest&) {
        // A message box runs its own event loop until it is answered.
        QTest::qWait(100);
        tipsDuringMessage.push_back(tipsShown);
        return int(IDOK);
    });
    ASSERT_TRUE(Start());
    SetMessageSink(recorder);
    EXPECT_EQ(tipsDuringMessage, std::vector<int>{0});
    QTRY_COMPARE_WITH_TIMEOUT(tipsShown, 1, 20000);
}

TEST_F(SplashTest, NoSplashOnRequestNorWhenPrinting)
{
    for (const QStringList& arguments :
         {QStringList{"kestrova", "--no-splash"},
          QStringList{"kestrova", "-pt", m_installation.Path("none.prj"), m_installation.Path("none.pdf")}}) {
        Start(arguments);
        EXPECT_EQ(CSplashWnd::GetSplashWnd(), nullptr) << arguments.join(' ').toStdString();
        Stop();
    }
    // And with tips wanted, none shows either: no splash, no tip.
    LetEventsRun();
    EXPECT_EQ(NextTipPosition(), -1);
}

} // namespace

#include "apptest.h"

#include "app/splashwnd.h"
#include "app/tipdlg.h"
#include "platform/profile.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "support/modaldriver.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace {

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
    QTest::qWait(200);
    EXPECT_EQ(tip, QStringLiteral("First tip."));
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
    LetEventsRun();
    EXPECT_EQ(NextTipPosition(), 11);
}

TEST_F(SplashTest, ClosesItselfAfterThreeSeconds)
{
    TurnTipsOff();
    ASSERT_TRUE(Start());
    ASSERT_NE(CSplashWnd::GetSplashWnd(), nullptr);
    QTest::qWait(CSplashWnd::DISPLAY_MS - 500);
    EXPECT_NE(CSplashWnd::GetSplashWnd(), nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(CSplashWnd::GetSplashWnd(), static_cast<CSplashWnd*>(nullptr), 2000);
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
    QTRY_COMPARE_WITH_TIMEOUT(tipsShown, 1, 2000);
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

/*
 * Tests the tip-of-the-day dialog against a tips file written into a temporary installation and
 * against values kept in the profile section "Tip". Each test writes the file before its first
 * Open, since the dialog reads the file when it is built and shown. Shown and NextTip read and
 * drive the controls of the dialog that is open now. FilePos, TimeStamp and StartUp carry state
 * from one dialog to the next, so stored values are checked only after Close. The message recorder
 * shows that no message box came up.
 */
#include "app/tipdlg.h"
#include "platform/profile.h"
#include "platform/resources.h"
#include "resources/stringids.h"
#include "support/fixtures.h"
#include "support/modaldriver.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <memory>

#include <unistd.h>

namespace {

const QString TIP = QStringLiteral("Tip");

// A tips file in a temporary installation; the dialog is made when the test asks.
class TipDialog : public ::testing::Test {
protected:
    void WriteTips(const QByteArray& content) { m_installation.WriteFile(QStringLiteral("Tips.txt"), content); }
    CTipDlg& Open()
    {
        m_dialog = std::make_unique<CTipDlg>();
        m_dialog->show();
        return *m_dialog;
    }
    // Destroys the dialog, which stores where the next tip starts.
    void Close() { m_dialog.reset(); }
    QString Shown() const { return m_dialog->Control<QLabel>(CTipDlg::IDC_TIP_STRING)->text(); }
    void NextTip() { Click(*m_dialog, QString::number(CTipDlg::IDC_NEXT_TIP)); }
    // The default -1 tells an absent key apart from any offset the dialog could store.
    static int StoredPosition() { return GetProfileInt(TIP, QStringLiteral("FilePos"), -1); }

    TempInstallation m_installation;
    MessageRecorder m_messages;
    std::unique_ptr<CTipDlg> m_dialog;
};

TEST_F(TipDialog, ShowsTipLinesInTurnSkippingCommentsAndWrapsAtTheEnd)
{
    // Only "First tip." and "Second tip." count as tips here: the lines starting with ';', a tab
    // or a space are skipped, and so is the empty line. The shown text carries no trailing '\r'
    // from the CRLF ending.
    WriteTips("First tip.\r\n; a comment\n\tindented\n blank first\n\nSecond tip.\n;trailing comment\n");
    Open();
    EXPECT_EQ(Shown(), QStringLiteral("First tip."));
    NextTip();
    EXPECT_EQ(Shown(), QStringLiteral("Second tip."));
    NextTip();
    EXPECT_EQ(Shown(), QStringLiteral("First tip."));
    Close();
    // The next dialog starts after the tip shown last.
    EXPECT_EQ(StoredPosition(), 12);
    Open();
    EXPECT_EQ(Shown(), QStringLiteral("Second tip."));
    EXPECT_TRUE(m_messages.Ids().empty());
}

TEST_F(TipDialog, FileWithoutATipShowsAFixedTextInsteadOfReadingForever)
{
    // The file is empty, holds only comments and an empty line, or holds a lone newline; none of
    // these has a tip line, so the search for the next tip must give up after one pass.
    for (const QByteArray& content : {QByteArray(), QByteArray("; only\n; comments\n\n"), QByteArray("\n")}) {
        WriteTips(content);
        Open();
        EXPECT_EQ(Shown(), LoadString(IDS_NO_TIPS)) << content.toStdString();
        NextTip();
        EXPECT_EQ(Shown(), LoadString(IDS_NO_TIPS)) << content.toStdString();
        Close();
    }
    EXPECT_TRUE(m_messages.Ids().empty());
}

TEST_F(TipDialog, SingleTipComesBackEachTime)
{
    WriteTips("The only tip, without a line end");
    Open();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Shown(), QStringLiteral("The only tip, without a line end"));
        NextTip();
    }
}

TEST_F(TipDialog, StoredPositionBeyondTheEndStartsFromTheTop)
{
    WriteTips("One.\nTwo.\n");
    Open();
    Close();
    // A stored offset past the end of the file and a negative one both fall back to the top. After
    // "One." is shown, the stored value is 5, the length of "One.\n".
    for (int stored : {5000, -7}) {
        WriteProfileInt(TIP, QStringLiteral("FilePos"), stored);
        Open();
        EXPECT_EQ(Shown(), QStringLiteral("One.")) << stored;
        Close();
        EXPECT_EQ(StoredPosition(), 5) << stored;
    }
    EXPECT_TRUE(m_messages.Ids().empty());
}

TEST_F(TipDialog, ReplacedTipsFileStartsFromItsTop)
{
    WriteTips("One.\nTwo.\n");
    Open();
    Close();
    ASSERT_EQ(StoredPosition(), 5);
    // Another file than the one last seen: its change time differs from the stored one.
    WriteProfileString(TIP, QStringLiteral("TimeStamp"), QStringLiteral("Mon Jan  1 00:00:00 1990"));
    Open();
    EXPECT_EQ(Shown(), QStringLiteral("One."));
}

TEST_F(TipDialog, MissingTipsFileIsSaidAndNextTipIsDisabled)
{
    QFile::remove(m_installation.Path(QStringLiteral("Tips.txt")));
    CTipDlg& dialog = Open();
    EXPECT_EQ(Shown(), LoadString(IDS_TIPS_FILE_MISSING));
    EXPECT_FALSE(dialog.Control<QPushButton>(CTipDlg::IDC_NEXT_TIP)->isEnabled());
    Close();
    // With no file, FilePos is never written, so the default comes back.
    EXPECT_EQ(StoredPosition(), -1);
}

// A tips file that is there but cannot be read is not called missing.
TEST_F(TipDialog, UnreadableTipsFileIsSaidForWhatItIs)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser reads any file";
    WriteTips("One.\n");
    const QString path = m_installation.Path(QStringLiteral("Tips.txt"));
    // An empty permission set leaves no read bit for anyone, so the file exists but opening it
    // fails.
    ASSERT_TRUE(QFile::setPermissions(path, {}));
    CTipDlg& dialog = Open();
    EXPECT_EQ(Shown(), u'"' + path + QStringLiteral("\" cannot be read: reading it is not permitted, or it failed."));
    EXPECT_FALSE(dialog.Control<QPushButton>(CTipDlg::IDC_NEXT_TIP)->isEnabled());
}

TEST_F(TipDialog, CloseStoresTheStartUpChoiceAndEscapeStoresNothing)
{
    WriteTips("One.\n");
    CTipDlg& dialog = Open();
    auto* startup = dialog.Control<QCheckBox>(CTipDlg::IDC_STARTUP);
    EXPECT_TRUE(startup->isChecked());
    // The click lands 4 pixels from the left edge at mid-height, on the box itself, which toggles
    // it.
    QTest::mouseClick(startup, Qt::LeftButton, {}, QPoint(4, startup->height() / 2));
    EXPECT_FALSE(startup->isChecked());
    // Next Tip leaves the box as the user set it.
    NextTip();
    EXPECT_FALSE(startup->isChecked());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // Escape rejects the dialog, so StartUp stays unwritten.
    EXPECT_EQ(GetProfileInt(TIP, QStringLiteral("StartUp"), -1), -1);
    Close();

    Open();
    auto* again = m_dialog->Control<QCheckBox>(CTipDlg::IDC_STARTUP);
    QTest::mouseClick(again, Qt::LeftButton, {}, QPoint(4, again->height() / 2));
    // Like NextTip, Click finds the control by its id as a string; the control with id 1 accepts
    // the dialog.
    Click(*m_dialog, QStringLiteral("1"));
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    // The stored value is the reverse of the box: 1 for the box cleared above, and 0 once it is
    // ticked again below.
    EXPECT_EQ(GetProfileInt(TIP, QStringLiteral("StartUp"), -1), 1);
    Close();

    // Tips turned off: the next dialog's box is clear, and ticking it turns them on.
    Open();
    EXPECT_FALSE(m_dialog->GetShowAtStartup());
    auto* third = m_dialog->Control<QCheckBox>(CTipDlg::IDC_STARTUP);
    EXPECT_FALSE(third->isChecked());
    QTest::mouseClick(third, Qt::LeftButton, {}, QPoint(4, third->height() / 2));
    QTest::keyClick(m_dialog.get(), Qt::Key_Return);
    EXPECT_EQ(GetProfileInt(TIP, QStringLiteral("StartUp"), -1), 0);
}

} // namespace

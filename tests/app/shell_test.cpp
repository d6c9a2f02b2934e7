/*
 * Exercises the application shell through the AppTest fixture: predefined layers written to and
 * read back from the profile, the symbol library read at start-up, help and web commands,
 * installed helper programs that note their arguments, dialog commands, application queries, the C
 * library locale and printing from the command line. Each test starts the program with Start() and
 * drives it with Run() or key clicks, and several stop and start it again within one test.
 * Addresses the program asks the desktop to open are collected in m_desktop.opened, where the
 * tests compare them.
 */
#include "apptest.h"

#include "app/aboutdlg.h"
#include "app/tipdlg.h"
#include "document/symbollibrary.h"
#include "entities/entline.h"
#include "foundation/units.h"
#include "platform/profile.h"
#include "platform/resources.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "support/modaldriver.h"
#include "support/recordingprogram.h"
#include "support/urlcatcher.h"
#include "view/commandtable.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QUrl>

#include <clocale>
#include <cstdio>

namespace {

// Adds helpers for recording programs placed in the temporary installation, and the catcher of
// opened addresses that the help and web tests read.
class ShellTest : public AppTest {
protected:
    // A program of the installation that notes its arguments.
    void InstallProgram(const char* name)
    {
        ASSERT_TRUE(InstallRecordingProgram(m_installation.Path(QString::fromLatin1(name))));
    }
    // Reads back what the recording program of that name noted; a caller whose program was started
    // without waiting passes waitMs so the note has time to appear.
    QByteArray Recorded(const char* name, int waitMs = 0)
    {
        return RecordedArguments(m_installation.Path(QString::fromLatin1(name)), waitMs);
    }

    UrlCatcher m_desktop;
};

TEST_F(ShellTest, PredefinedLayersSkipInternalLayersAndReadBackInOrder)
{
    LayerList layers;
    layers.push_back(std::make_unique<CLayer>(QStringLiteral("__Vector"), QString(), 0, 0, 0, 0, true));
    layers.push_back(std::make_unique<CLayer>(QStringLiteral("Holes"), QStringLiteral("drilled"), 10, 255, 2, 1, false));
    layers.push_back(std::make_unique<CLayer>(QStringLiteral("Hidden"), QString(), 0, 0, 0, 0, true));
    layers.push_back(std::make_unique<CLayer>(QStringLiteral("Marks"), QString(), 0, 0x00FF00, 0, 0, false));
    // Only "Holes" and "Marks" are stored, which is why both the returned count and NoOfLayers are
    // 2: the two layers left out are the ones built with true as the last constructor argument.
    EXPECT_EQ(CKestrovaApp::SavePredefinedLayers(layers), 2);
    EXPECT_EQ(GetProfileInt(QStringLiteral("UserLayers"), QStringLiteral("NoOfLayers"), -1), 2);

    LayerList loaded;
    // Loading yields the stored layers in the order they were saved, so index 0 matches layers[1]
    // and index 1 matches layers[3].
    CKestrovaApp::LoadPredefinedLayers(loaded);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0]->GetDescription(), layers[1]->GetDescription());
    EXPECT_EQ(loaded[1]->GetDescription(), layers[3]->GetDescription());

    // An empty list is stored as none, so that deleted layers do not come back.
    EXPECT_EQ(CKestrovaApp::SavePredefinedLayers({}), 0);
    EXPECT_EQ(GetProfileInt(QStringLiteral("UserLayers"), QStringLiteral("NoOfLayers"), -1), 0);
}

TEST_F(ShellTest, StartUpReadsTheSymbolLibrary)
{
    // The two empty symbol files sit in two different folders, and the library reports 2 groups,
    // one per folder.
    m_installation.WriteFile(QStringLiteral("Symbol/Holes/round.sym"), "");
    m_installation.WriteFile(QStringLiteral("Symbol/Slots/long.sym"), "");
    ASSERT_TRUE(Start());
    EXPECT_EQ(g_symbolLibrary.GetGroupCount(), 2);
}

TEST_F(ShellTest, HelpTopicsAndTheHelpKeysOpenTheInstalledHelpPage)
{
    ASSERT_TRUE(Start());
    const QUrl page = QUrl::fromLocalFile(m_installation.Path(QStringLiteral("Kestrova.html")));
    EXPECT_TRUE(Run(ID_HELP_FINDER));
    // The keys go to the view, so the frame must be the active window first, or the F1 clicks
    // would reach nothing.
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    CKestrovaView* view = Active()->GetView();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F1);
    QTest::keyClick(view, Qt::Key_F1, Qt::ShiftModifier);
    // Three openings of the same page: one from the menu command, one from F1 and one from
    // Shift+F1.
    EXPECT_EQ(m_desktop.opened, (std::vector<QUrl>{page, page, page}));
    EXPECT_TRUE(m_messages.Ids().empty());
}

TEST_F(ShellTest, WebPageCommandsOpenTheirAddressWithTheProgramVersion)
{
    ASSERT_TRUE(Start());
    const struct {
        int command;
        int page;
    } pages[] = {{ID_HELP_SUPPORT_PAGE, IDS_WEB_SUPPORT_PAGE},
                 {ID_HELP_DOWNLOAD_DEMOS, IDS_WEB_DOWNLOAD_CENTRE},
                 {ID_HELP_HOME_PAGE, IDS_WEB_HOME_PAGE},
                 {ID_HELP_ORDER_ONLINE, IDS_WEB_ORDER_PAGE}};
    for (const auto& p : pages) {
        m_desktop.opened.clear();
        EXPECT_TRUE(Run(p.command));
        ASSERT_EQ(m_desktop.opened.size(), 1u) << p.command;
        // Each address is the page string without surrounding whitespace plus "?pver=152", where
        // 152 is the program version that GetProgramVersion reports.
        EXPECT_EQ(m_desktop.opened[0].toString(), LoadString(p.page).trimmed() + QStringLiteral("?pver=152"));
        EXPECT_EQ(m_desktop.opened[0].scheme(), QStringLiteral("https"));
    }
    EXPECT_EQ(CKestrovaApp::GetWebPageUrl(IDS_WEB_HOME_PAGE), QStringLiteral("https://www.tamberu.com/?pver=152"));
}

TEST_F(ShellTest, CheckForUpdatesOpensTheDownloadCentreForThisVersion)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Frame().UpdateCommand(ID_HELP_CHECK_FOR_UPDATES).IsEnabled());
    EXPECT_TRUE(Run(ID_HELP_CHECK_FOR_UPDATES));
    ASSERT_EQ(m_desktop.opened.size(), 1u);
    EXPECT_EQ(m_desktop.opened[0].toString(), LoadString(IDS_WEB_DOWNLOAD_CENTRE).trimmed() + QStringLiteral("?pver=152"));
    EXPECT_TRUE(m_messages.Ids().empty());
}

TEST_F(ShellTest, TutorialsStartTheInstalledTutorialAndDoNothingWithoutOne)
{
    ASSERT_TRUE(Start());
    // With no tutorial installed the command reports nothing and opens no address.
    EXPECT_TRUE(Run(ID_HELP_TUTORIALS));
    EXPECT_TRUE(m_messages.Ids().empty());
    EXPECT_TRUE(m_desktop.opened.empty());

    InstallProgram("KestrovaTutorial");
    // The tutorial is started without waiting, so Recorded polls for up to 30000 ms; the note
    // "0\n" means it was given no arguments.
    EXPECT_TRUE(Run(ID_HELP_TUTORIALS));
    // Started without waiting for it: its note comes some time later.
    EXPECT_EQ(Recorded("KestrovaTutorial", 30000), QByteArray("0\n"));
}

TEST_F(ShellTest, NcOptionsShowTheNcProgramsOptionsAndWait)
{
    ASSERT_TRUE(Start());
    InstallProgram("vesko");
    // Here the command waits for the program, so Recorded needs no wait; as the expected value
    // shows, the note is a count line followed by one line per argument, here one argument,
    // SHOW_OPTIONS=1.
    EXPECT_TRUE(Run(ID_NC_OPTIONS));
    // Waited for: the arguments are there as soon as the command returns.
    EXPECT_EQ(Recorded("vesko"), QByteArray("1\nSHOW_OPTIONS=1\n"));
}

TEST_F(ShellTest, DialogCommandsOpenTheirDialogs)
{
    ASSERT_TRUE(Start());
    // The tips file is written before the tip dialog runs, so that dialog has a tip to show.
    m_installation.WriteFile(QStringLiteral("Tips.txt"), "A tip.\n");
    const struct {
        int command;
        int dialog;
    } dialogs[] = {{ID_APP_ABOUT, CAboutDlg::IDD},
                   {ID_TIP_OF_THE_DAY, CTipDlg::IDD},
                   {ID_TOOLS_UNIT_CONVERSION, 263}};
    for (const auto& d : dialogs) {
        bool shown = false;
        // The handler must close the dialog with Escape, or Run would not return; it also checks
        // that each dialog is owned by the main frame.
        WhenModalShows(QString::number(d.dialog), [&](QDialog& dialog) {
            shown = true;
            EXPECT_EQ(dialog.parentWidget(), &Frame());
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        EXPECT_TRUE(Run(d.command));
        EXPECT_TRUE(shown) << d.command;
    }
    // F3 opens the converter too.
    bool converter = false;
    WhenModalShows(QStringLiteral("263"), [&](QDialog& dialog) {
        converter = true;
        dialog.reject();
    });
    // F3 goes to the view, so the frame is activated first, as for F1 above.
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    QTest::keyClick(Active()->GetView(), Qt::Key_F3);
    EXPECT_TRUE(converter);
}

TEST_F(ShellTest, ApplicationAnswersTheActiveJobTheUnitAndTheGridFace)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_app->GetActiveDocument(), &Active()->GetDocument());
    // Once the only job is closed there is no active document; ProcessDeletions runs before that
    // check.
    EXPECT_TRUE(Run(ID_FILE_CLOSE));
    ProcessDeletions();
    EXPECT_EQ(m_app->GetActiveDocument(), nullptr);

    EXPECT_EQ(CKestrovaApp::GetProgramVersion(), 152);
    const CKestrovaApp::ProductVersion version = CKestrovaApp::GetProductVersion();
    // The product version encodes the same number, with major worth 100: major 1 and minor 52 give
    // 152.
    EXPECT_EQ(version.major * 100 + version.minor, 152);

    // Unit settings are reset before and after, so the inch unit set here stays out of later
    // tests; the application query must agree with the units module.
    ResetUnitSettings();
    EXPECT_FALSE(CKestrovaApp::IsInchUnit());
    SetUnitsByName(QStringLiteral("Inch (Decimal)"), QString());
    EXPECT_EQ(CKestrovaApp::IsInchUnit(), IsInchUnit());
    ResetUnitSettings();

    QString face = QStringLiteral("unchanged");
    // GetGridFontFace returns false and leaves the face as it was until Settings/UnicodeFont is 1.
    EXPECT_FALSE(CKestrovaApp::GetGridFontFace(face));
    EXPECT_EQ(face, QStringLiteral("unchanged"));
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("UnicodeFont"), 1);
    EXPECT_TRUE(CKestrovaApp::GetGridFontFace(face));
    EXPECT_EQ(face, QStringLiteral("MS Shell Dlg"));
}

// The user's locale has a decimal comma: start-up takes it for texts but keeps the
// C library's numbers in the "C" form, with and without a language pack configured.
TEST_F(ShellTest, StartUpKeepsNumbersOfTheCLibraryInTheClassicForm)
{
    // The process locale and LC_ALL are saved here and restored at the end, so later tests run
    // under the locale they started with.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const QByteArray savedEnv = qgetenv("LC_ALL");
    qputenv("LC_ALL", "de_DE.UTF-8");
    ASSERT_TRUE(Start());
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", 1.5);
    EXPECT_STREQ(text, "1.50");
    // Only numbers keep the classic form; LC_CTYPE still follows the user's locale for texts.
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "de_DE.UTF-8");
    if (savedEnv.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", savedEnv);
    std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(ShellTest, CommandLinePrintsTheJobToAPdfFileAndEnds)
{
    ASSERT_TRUE(Start());
    {
        const CommandScope line(CMD_LINE);
        Active()->GetView()->AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(300, 200)));
    }
    const QString job = m_installation.Path(QStringLiteral("outline.prj"));
    ASSERT_TRUE(Active()->GetDocument().OnSaveDocument(job));
    Stop();

    const QString pdf = m_installation.Path(QStringLiteral("outline.pdf"));
    // Start returns false because the command line prints the job and ends the program instead of
    // leaving it running; the exit code 0 marks success.
    EXPECT_FALSE(Start({QStringLiteral("kestrova"), QStringLiteral("-pt"), job, pdf}));
    EXPECT_EQ(m_app->GetStartupExitCode(), 0);
    ProcessDeletions();
    // After printing, no job windows are left and the frame was never shown.
    EXPECT_TRUE(Frame().GetChildFrames().isEmpty());
    EXPECT_FALSE(Frame().isVisible());
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.readAll().startsWith("%PDF-"));
    EXPECT_TRUE(m_messages.Ids().empty());
    Stop();

    // A job that cannot be read is reported on the standard error stream, not in a box
    // that would keep a script waiting, and the program ends with failure.
    EXPECT_FALSE(Start({QStringLiteral("kestrova"), QStringLiteral("-p"), m_installation.Path(QStringLiteral("none.prj"))}));
    // The unreadable job gives a non-zero exit code, and no message id is recorded.
    EXPECT_NE(m_app->GetStartupExitCode(), 0);
    EXPECT_TRUE(m_messages.Ids().empty());
}

} // namespace

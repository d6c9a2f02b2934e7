/*
 * Runs the whole application through AppTest to check how jobs are saved, opened, imported from
 * DXF by command or by drop, undone, closed and exited, plus the recent-file list, the properties
 * dialog and the busy cursor. JobsTest starts the application before each case and keeps every
 * file inside the test's installation folder. m_chooser hands out the paths in its answers list to
 * file dialogs and records each request, and m_messages records the ids of the messages shown.
 * DroppedDxfTest adds a written DXF drawing and a serialized snapshot of the job, so a case can
 * compare the job before and after.
 */
#include "apptest.h"

#include "document/busyindicator.h"
#include "document/jobpropertieseditor.h"
#include "entities/entline.h"
#include "platform/archive.h"
#include "platform/messages.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "support/modaldriver.h"
#include "view/commandtable.h"
#include "view/dialogs/generalinfodlg.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>

namespace {

class JobsTest : public AppTest {
protected:
    // A failed start aborts the case before its body runs, so every case can use Active() and
    // Frame().
    void SetUp() override { ASSERT_TRUE(Start()); }

    // Draws a line as a drawing command would.
    void DrawLine(const CPoint2D& a, const CPoint2D& b)
    {
        // Each call is its own CMD_LINE scope, which ends at the closing brace;
        // UndoAndRedoRestoreTheJob relies on this to see one undo step per line.
        const CommandScope line(CMD_LINE);
        Active()->GetView()->AddEntity(std::make_unique<CEntLine>(a, b));
    }
    // Names resolve inside the test's installation folder, so saved jobs never land outside it.
    QString JobPath(const char* name) { return m_installation.Path(QString::fromLatin1(name)); }
};

TEST_F(JobsTest, SaveWritesTheJobAndOpenShowsItAgain)
{
    DrawLine(CPoint2D(0, 0), CPoint2D(300, 200));
    // The single answer is used by the first Save only; the second Save below has to manage
    // without asking.
    m_chooser.answers = {JobPath("outline.prj")};
    EXPECT_TRUE(Run(ID_FILE_SAVE));
    ASSERT_EQ(m_chooser.requests.size(), 1u);
    EXPECT_EQ(m_chooser.requests[0].defaultExtension, QStringLiteral("prj"));
    // The filter is description and pattern pairs separated by "|", with a trailing "|".
    EXPECT_EQ(m_chooser.requests[0].filter, QStringLiteral("Kestrova Files (*.prj)|*.prj|All Files (*.*)|*.*|"));
    EXPECT_TRUE(QFileInfo::exists(JobPath("outline.prj")));
    EXPECT_FALSE(Active()->GetDocument().IsModified());
    EXPECT_EQ(Active()->GetTitle(), QStringLiteral("outline.prj"));
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("QUOR Kestrova - [outline.prj]"));

    // Saving again goes to the same file without asking.
    DrawLine(CPoint2D(0, 0), CPoint2D(0, 100));
    EXPECT_TRUE(Run(ID_FILE_SAVE));
    // Still one request: a job with a path is saved there again without a dialog.
    EXPECT_EQ(m_chooser.requests.size(), 1u);

    EXPECT_TRUE(Run(ID_FILE_CLOSE));
    ProcessDeletions();
    EXPECT_TRUE(Frame().GetChildFrames().isEmpty());
    EXPECT_TRUE(m_messages.Ids().empty());

    m_chooser.answers = {JobPath("outline.prj")};
    EXPECT_TRUE(Run(ID_FILE_OPEN));
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetTitle(), QStringLiteral("outline.prj"));
    EXPECT_EQ(Active()->GetDocument().GetEntityCount(), 2);
    EXPECT_EQ(Active()->GetDocument().GetLayerCount(), 4);
    EXPECT_FALSE(Active()->GetDocument().IsModified());
    // Entry 0 of the recent list is the file opened last.
    EXPECT_EQ(m_app->GetRecentFileList().GetFile(0), JobPath("outline.prj"));
}

TEST_F(JobsTest, SaveAsAlwaysAsksAndCancelKeepsTheJobAsItWas)
{
    DrawLine(CPoint2D(0, 0), CPoint2D(10, 10));
    // With no answer queued the dialog counts as cancelled; the command still reports success, but
    // the job stays modified and keeps its untitled name.
    EXPECT_TRUE(Run(ID_FILE_SAVE_AS)); // cancelled: no answer
    EXPECT_TRUE(Active()->GetDocument().IsModified());
    EXPECT_EQ(Active()->GetTitle(), QStringLiteral("Kestrova1"));
    // The two answers are used in order by the two Save As runs, and both paths enter the recent
    // list, hence a count of 2.
    m_chooser.answers = {JobPath("first.prj"), JobPath("second.prj")};
    Run(ID_FILE_SAVE_AS);
    Run(ID_FILE_SAVE_AS);
    EXPECT_EQ(Active()->GetTitle(), QStringLiteral("second.prj"));
    EXPECT_EQ(m_app->GetRecentFileList().GetCount(), 2);
}

TEST_F(JobsTest, ImportDxfShowsTheDrawingsTitleUntilTheJobIsSaved)
{
    // A minimal drawing with one LINE on layer 0 from (0,0) to (10,0): group codes 10/20 give the
    // start and 11/21 the end.
    const QString drawing = m_installation.WriteFile(
        QStringLiteral("bracket.dxf"),
        "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n0\nENDSEC\n0\nEOF\n");
    m_chooser.answers = {drawing};
    EXPECT_TRUE(Run(ID_FILE_IMPORT_DXF));
    EXPECT_EQ(Active()->GetDocument().GetEntityCount(), 1);
    // An import leaves the job without a path; its title is the drawing's file name without the
    // extension.
    EXPECT_TRUE(Active()->GetDocument().GetPathName().isEmpty());
    EXPECT_EQ(Active()->GetTitle(), QStringLiteral("bracket"));
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("QUOR Kestrova - [bracket]"));

    m_chooser.answers = {JobPath("bracket job.prj")};
    EXPECT_TRUE(Run(ID_FILE_SAVE));
    EXPECT_EQ(Active()->GetTitle(), QStringLiteral("bracket job.prj"));
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("QUOR Kestrova - [bracket job.prj]"));
    EXPECT_TRUE(m_messages.Ids().empty());
}

// A DXF file dropped on the window is imported into the active job as Import DXF File
// imports it: one undo step, which gives the job back byte for byte, and the drawing's
// title. Where it cannot be imported (no job, a command waiting) the message says what the
// file is and how to bring it in, and nothing changes.
class DroppedDxfTest : public JobsTest {
protected:
    QString Drawing()
    {
        // Same single line as above, preceded by a 999 comment group, so the importer must skip
        // comments.
        return m_installation.WriteFile(
            QStringLiteral("bracket.dxf"),
            "999\nmade by hand\n0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n0\nENDSEC\n0\nEOF\n");
    }
    QByteArray JobBytes()
    {
        // Equal serialized bytes show the job is unchanged, which is stricter than comparing
        // entity counts.
        CArchive archive = CArchive::ForStoring();
        Active()->GetDocument().Serialize(archive);
        return archive.Data();
    }
};

TEST_F(DroppedDxfTest, IsImportedIntoTheActiveJobInOneUndoStep)
{
    const QByteArray before = JobBytes();
    DropFile(Drawing());
    EXPECT_TRUE(m_messages.Ids().empty());
    ASSERT_EQ(Frame().GetChildFrames().size(), 1);
    CKestrovaDoc& doc = Active()->GetDocument();
    EXPECT_EQ(doc.GetEntityCount(), 1);
    EXPECT_EQ(Active()->GetTitle(), QStringLiteral("bracket"));
    EXPECT_TRUE(doc.IsModified());
    // One undo empties the undo stack and restores the exact bytes, so the whole import is a
    // single step.
    ASSERT_TRUE(doc.GetUndoManager().Undo());
    EXPECT_FALSE(doc.GetUndoManager().CanUndo());
    EXPECT_EQ(JobBytes(), before);
}

TEST_F(DroppedDxfTest, WithoutAJobSaysWhatItIsAndOpensNothing)
{
    EXPECT_TRUE(Run(ID_FILE_CLOSE));
    // The frame is deleted later, not at once, so the case waits until the list is empty before
    // dropping.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Frame().GetChildFrames().isEmpty(); }));
    DropFile(Drawing());
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_DROPPED_DXF_NOT_IMPORTED});
    EXPECT_TRUE(Frame().GetChildFrames().isEmpty());
}

TEST_F(DroppedDxfTest, WhileACommandWaitsSaysWhatItIsAndChangesNothing)
{
    const QByteArray before = JobBytes();
    {
        // The drop happens while the hold keeps a command waiting; the hold ends at the brace.
        const InputHold waiting;
        DropFile(Drawing());
    }
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_DROPPED_DXF_NOT_IMPORTED});
    EXPECT_EQ(JobBytes(), before);
    EXPECT_FALSE(Active()->GetDocument().GetUndoManager().CanUndo());
}

TEST_F(JobsTest, UndoAndRedoRestoreTheJob)
{
    DrawLine(CPoint2D(0, 0), CPoint2D(100, 100));
    DrawLine(CPoint2D(0, 100), CPoint2D(100, 0));
    const CKestrovaDoc& doc = Active()->GetDocument();
    ASSERT_EQ(doc.GetEntityCount(), 2);
    EXPECT_TRUE(Run(ID_EDIT_UNDO));
    EXPECT_EQ(doc.GetEntityCount(), 1);
    EXPECT_TRUE(Run(ID_EDIT_UNDO));
    EXPECT_EQ(doc.GetEntityCount(), 0);
    // With both lines undone there is nothing left, so the command reports failure.
    EXPECT_FALSE(Run(ID_EDIT_UNDO));
    EXPECT_TRUE(Run(ID_EDIT_REDO));
    EXPECT_EQ(doc.GetEntityCount(), 1);
}

TEST_F(JobsTest, ClosingAModifiedJobAsksToSaveIt)
{
    DrawLine(CPoint2D(0, 0), CPoint2D(10, 10));
    {
        // Each recorder answers the save prompt with its button and records the message ids for
        // its own block.
        MessageRecorder cancel({IDCANCEL});
        Run(ID_FILE_CLOSE);
        ProcessDeletions();
        // Cancel keeps the window open; only the prompt was shown.
        ASSERT_EQ(cancel.Ids(), std::vector<int>{IDP_ASK_TO_SAVE});
        EXPECT_EQ(cancel.Messages()[0].text, QStringLiteral("Save changes to Kestrova1?"));
        EXPECT_EQ(Frame().GetChildFrames().size(), 1);
    }
    {
        MessageRecorder yes({IDYES});
        // Yes goes through the save dialog, so a path must be queued or the close would stop at
        // the dialog.
        m_chooser.answers = {JobPath("kept.prj")};
        Run(ID_FILE_CLOSE);
        ProcessDeletions();
        EXPECT_TRUE(Frame().GetChildFrames().isEmpty());
        EXPECT_TRUE(QFileInfo::exists(JobPath("kept.prj")));
    }
    Run(ID_FILE_NEW);
    DrawLine(CPoint2D(0, 0), CPoint2D(10, 10));
    {
        MessageRecorder no({IDNO});
        Run(ID_FILE_CLOSE);
        ProcessDeletions();
        EXPECT_EQ(no.Ids(), std::vector<int>{IDP_ASK_TO_SAVE});
        EXPECT_TRUE(Frame().GetChildFrames().isEmpty());
    }
}

TEST_F(JobsTest, ExitAsksForEveryModifiedJobAndCanBeCancelled)
{
    DrawLine(CPoint2D(0, 0), CPoint2D(10, 10));
    {
        MessageRecorder cancel({IDCANCEL});
        // Cancel stops the exit, but the command itself still succeeds.
        EXPECT_TRUE(Run(ID_APP_EXIT));
        EXPECT_TRUE(Frame().isVisible());
        EXPECT_EQ(Frame().GetChildFrames().size(), 1);
    }
    MessageRecorder no({IDNO});
    Run(ID_APP_EXIT);
    EXPECT_FALSE(Frame().isVisible());
    EXPECT_EQ(no.Ids(), std::vector<int>{IDP_ASK_TO_SAVE});
}

TEST_F(JobsTest, OpeningAnOpenJobShowsItsWindow)
{
    m_chooser.answers = {JobPath("same.prj")};
    Run(ID_FILE_SAVE);
    CChildFrame* saved = Active();
    Run(ID_FILE_NEW);
    ASSERT_NE(Active(), saved);
    // Opening a path that is already open returns its existing frame and activates it; no third
    // window appears.
    EXPECT_EQ(m_app->OpenDocumentFile(JobPath("same.prj")), saved);
    EXPECT_EQ(Frame().GetChildFrames().size(), 2);
    EXPECT_EQ(Active(), saved);
}

TEST_F(JobsTest, RecentFileThatCannotBeOpenedLeavesTheList)
{
    m_app->AddToRecentFileList(JobPath("gone.prj"));
    // The entry points to a missing file: a message is shown, the entry is dropped, and a second
    // run finds no entry.
    EXPECT_TRUE(Run(ID_FILE_MRU_FILE1));
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDP_FAILED_INVALID_PATH});
    EXPECT_EQ(m_app->GetRecentFileList().GetCount(), 0);
    EXPECT_FALSE(Run(ID_FILE_MRU_FILE1));
}

TEST_F(JobsTest, AFileThatIsNoJobIsRefused)
{
    const QString path = m_installation.WriteFile(QStringLiteral("notes.prj"), "just some text");
    // The refused file opens no window, so the job already open stays the only one.
    EXPECT_EQ(m_app->OpenDocumentFile(path), nullptr);
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDP_FAILED_INVALID_FORMAT});
    EXPECT_EQ(Frame().GetChildFrames().size(), 1);
}

TEST_F(JobsTest, MainWindowShowsTheDrawing)
{
    // A small outline, as the user would draw it.
    DrawLine(CPoint2D(100, 100), CPoint2D(700, 100));
    DrawLine(CPoint2D(700, 100), CPoint2D(700, 450));
    DrawLine(CPoint2D(700, 450), CPoint2D(100, 450));
    DrawLine(CPoint2D(100, 450), CPoint2D(100, 100));
    Run(ID_GRID_ON_OFF);
    Frame().showNormal();
    Frame().resize(1100, 750);
    Frame().OnIdle();
    const QImage shot = Frame().grab().toImage();
    // Only when this variable is set are the screenshot and the job written out; otherwise nothing
    // leaves the test.
    const QString folder = qEnvironmentVariable("KESTROVA_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        shot.save(folder + QStringLiteral("/main-window.png"));
        Active()->GetDocument().OnSaveDocument(folder + QStringLiteral("/outline.prj"));
    }

    CKestrovaView* view = Active()->GetView();
    const QImage drawing = view->GetImage();
    // (400,100) lies midway along the top edge from (100,100) to (700,100); the pixel there or one
    // above or below must have a non-zero RGB value once the 0xFFFFFF mask drops alpha.
    const QPoint corner = view->GetMapping().ModelToDevice(CPoint2D(400, 100));
    bool line = false;
    for (int dy = -1; dy <= 1; ++dy)
        line = line || (drawing.pixel(corner + QPoint(0, dy)) & 0xFFFFFF) != 0;
    EXPECT_TRUE(line);
}

// The job reaches the user through what the application installs at start-up, and only
// while the application lives.
TEST_F(JobsTest, PropertiesRunTheGeneralInformationDialog)
{
    CKestrovaDoc& doc = Active()->GetDocument();
    // Clearing the flag first lets IsModified afterwards prove that the dialog's change set it.
    doc.SetModifiedFlag(false);
    // The handler types into the customer-name field and then clicks the child named "1".
    WhenModalShows(QString::number(CGeneralInfoDlg::IDD), [](QDialog& dialog) {
        TypeInto(Child<QLineEdit>(dialog, QString::number(CGeneralInfoDlg::IDC_CUSTOMER_NAME)),
                 QStringLiteral("Tamberu"));
        Click(dialog, QStringLiteral("1"));
    });
    EXPECT_TRUE(Run(ID_FILE_PROPERTIES));
    EXPECT_EQ(doc.GetJobInfo().GetCustomerName(), QStringLiteral("Tamberu"));
    EXPECT_TRUE(doc.IsModified());

    Stop();
    // Once the application is stopped, a job on its own returns 0 because no dialog is installed.
    CKestrovaDoc alone;
    EXPECT_EQ(alone.EditJobProperties(), 0) << "no dialog without the application";
}

TEST_F(JobsTest, BusyJobShowsTheWaitCursor)
{
    {
        // The override cursor lasts only as long as the scope and is removed at the brace.
        const CBusyScope busy;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    Stop();
    // Without a running application the scope sets no cursor at all.
    const CBusyScope busy;
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "no cursor without the application";
}

} // namespace

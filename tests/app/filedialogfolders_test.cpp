#include "apptest.h"

#include "app/filedialogchooser.h"
#include "entities/entline.h"
#include "foundation/apppaths.h"
#include "resources/commandids.h"
#include "support/modaldriver.h"
#include "view/commandtable.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

#include <string>
#include <vector>

namespace {

QString MadeFolder(const QString& path)
{
    QDir().mkpath(path);
    return path;
}

// The path with every link resolved, as the test's messages print it.
std::string Canonical(const QString& path) { return QFileInfo(path).canonicalFilePath().toStdString(); }

// The program with the desktop's file dialogs, run from a folder of its own, which no
// dialog is given, so that every folder a dialog opens in tells where it came from.
class FileDialogFoldersTest : public AppTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        SetFileChooser(&m_desktop);
    }
    void TearDown() override { SetFileChooser(&m_chooser); }

    QString Folder(const char* relative) const { return m_installation.Path(QString::fromLatin1(relative)); }

    // A closed outline selected in the job's view, for the symbol command.
    void SelectAnOutline()
    {
        CKestrovaView& view = *Active()->GetView();
        {
            const CommandScope drawing(CMD_LINE);
            view.AddEntity(std::make_unique<CEntLine>(CPoint2D(50, 50), CPoint2D(150, 50)));
            view.AddEntity(std::make_unique<CEntLine>(CPoint2D(50, 50), CPoint2D(50, 120)));
        }
        view.OnEditSelectAll();
    }

    // Runs the command and answers its file dialog with the file, or cancels it when there
    // is none; the folder the dialog opened in.
    QString FolderShownBy(int command, const QString& file)
    {
        QString shown;
        WhenModalShows(QStringLiteral("FileDialog"), [&](QDialog& dialog) {
            shown = static_cast<QFileDialog&>(dialog).directory().absolutePath();
            if (file.isEmpty()) {
                dialog.reject();
                return;
            }
            // The user goes to the file's folder, types its name and presses the dialog's
            // button (Return might go to the completer's list instead).
            static_cast<QFileDialog&>(dialog).setDirectory(QFileInfo(file).absolutePath());
            TypeInto(Child<QLineEdit>(dialog, QStringLiteral("fileNameEdit")), QFileInfo(file).fileName());
            dialog.accept();
            if (dialog.isVisible()) {
                ADD_FAILURE() << "the dialog kept " << file.toStdString();
                dialog.reject();
            }
        });
        EXPECT_TRUE(Run(command));
        return shown;
    }

    const QString m_startFolder = MadeFolder(Folder("start"));
    const CCurrentDirSaver m_runFrom{m_startFolder};
    CFileDialogChooser m_desktop;
};

// The calibration dialog opens in the data folder and the symbol dialog in the symbol
// folder, every time; neither moves the folder the job dialogs open in, which is where
// the user last chose a job or a drawing, and at first the current folder.
// No dialog changes the current folder.
TEST_F(FileDialogFoldersTest, JobDialogsOpenWhereTheUserLastChoseAFile)
{
    const QString jobs = MadeFolder(Folder("jobs"));
    const QString drawings = MadeFolder(Folder("drawings"));
    const QString data = g_appPaths.GetCalibrationFolder();
    const QString symbols = MadeFolder(g_appPaths.GetSymbolFolder());

    struct Step {
        const char* what;
        int command;
        QString opensIn;
        QString choose; // empty: Cancel
    };
    const std::vector<Step> steps{
        {"calibration", ID_CAMERA_CALIBRATION, data, {}},
        {"open before any choice", ID_FILE_OPEN, m_startFolder, {}},
        {"save as into jobs", ID_FILE_SAVE_AS, m_startFolder, jobs + QStringLiteral("/first.prj")},
        {"calibration again", ID_CAMERA_CALIBRATION, data, {}},
        {"open after calibration", ID_FILE_OPEN, jobs, {}},
        {"symbol", ID_INSERT_SAVE_AS_SYMBOL, symbols, {}},
        {"export after symbol", ID_FILE_EXPORT_DXF, jobs, drawings + QStringLiteral("/outline.dxf")},
        {"calibration once more", ID_CAMERA_CALIBRATION, data, {}},
        {"import after export", ID_FILE_IMPORT_DXF, drawings, {}},
        {"save as after import", ID_FILE_SAVE_AS, drawings, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.command == ID_INSERT_SAVE_AS_SYMBOL)
            SelectAnOutline();
        EXPECT_EQ(Canonical(FolderShownBy(step.command, step.choose)), Canonical(step.opensIn));
        EXPECT_EQ(Canonical(QDir::currentPath()), Canonical(m_startFolder));
        if (!step.choose.isEmpty()) {
            EXPECT_TRUE(QFileInfo::exists(step.choose));
        }
    }
    EXPECT_TRUE(m_messages.Ids().empty());
}

} // namespace

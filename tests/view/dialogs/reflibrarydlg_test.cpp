/*
 * Drives the reference library dialog through the view's Save Standard References command and
 * checks what it shows, what it writes to the library file and what it leaves in the global
 * library. The fixture gives each test a temporary installation with a Data folder and a library
 * of two rectangles, and empties the library again afterwards. RunCommand registers the in-dialog
 * action before running the command, because the command's handler shows the dialog modally and
 * returns only once it closes. All checks on the dialog therefore happen inside that action, and
 * checks on the file and the library come after it.
 */
#include "document/refrectlibrary.h"
#include "foundation/apppaths.h"
#include "foundation/grids/editgridwnd.h"
#include "foundation/units.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "support/modaldriver.h"
#include "view/commandtarget.h"
#include "view/dialogs/reflibrarydlg.h"
#include "viewtest.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace {

// Types into the current cell as a user does (the first key opens its editor) and
// leaves it with Tab.
void TypeAndTab(CEditGridWnd& grid, const QString& text)
{
    // The first key goes to the grid itself, which opens the cell's editor holding that character;
    // only then does indexWidget return an editor. The text must not be empty.
    QTest::keyClick(&grid, text.at(0).toLatin1());
    QWidget* editor = grid.indexWidget(grid.currentIndex());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Tab);
}

// A file that cannot be opened reads as an empty array, so it matches no expected content.
QByteArray LibraryFile()
{
    QFile file(g_appPaths.GetReferenceDbFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The program's library with two rectangles, in a temporary installation.
class RefLibraryDialog : public ViewTest {
protected:
    RefLibraryDialog()
    {
        // The unit settings are reset here and in the destructor, since a test may switch the
        // display unit and the settings outlive the fixture.
        ResetUnitSettings();
        // The library file is written under Data, which must exist for OK to succeed; the
        // write-failure test replaces it with a plain file.
        QDir().mkpath(m_installation.Path(QStringLiteral("Data")));
        // The library is global and shared by every test, so it is emptied before it is filled.
        g_refRectLibrary.RemoveAll();
        g_refRectLibrary.Add({QStringLiteral("A4"), QStringLiteral("ISO sheet"), 297.0, 210.0});
        g_refRectLibrary.Add({QStringLiteral("Board"), QString(), 1200.5, 800.0});
    }
    ~RefLibraryDialog() override
    {
        g_refRectLibrary.RemoveAll();
        ResetUnitSettings();
    }

    // Runs the view's Save Standard References command; action runs in the dialog.
    void RunCommand(std::function<void(CEditGridWnd&, QDialog&)> action)
    {
        WhenModalShows(QStringLiteral("254"), [action](QDialog& dialog) {
            action(Child<CEditGridWnd>(dialog, QStringLiteral("207")), dialog);
        });
        // If the command has no entry, the assertion returns from RunCommand without running
        // anything.
        const CCommandTarget::Entry* entry = View().FindEntry(ID_SETTINGS_SAVE_STANDARD_REFERENCES);
        ASSERT_NE(entry, nullptr);
        entry->handler();
    }
};

TEST_F(RefLibraryDialog, ShowsTheLibraryWithLengthsInTheDisplayUnit)
{
    UnitSettings settings = CurrentUnitSettings();
    settings.lengthUnit = UNIT_DECIMAL_INCH;
    ApplyUnitSettings(settings);
    RunCommand([](CEditGridWnd& grid, QDialog& dialog) {
        EXPECT_EQ(grid.GetRowCount(), 2);
        // Rows and columns count from 1, so row 2 is Board. GetValue gives the stored text
        // unformatted, while the display text of a length follows the unit set above.
        EXPECT_EQ(grid.GetValue(2, 1), QStringLiteral("Board"));
        EXPECT_EQ(grid.GetValue(2, 2), QStringLiteral("1200.5"));
        EXPECT_EQ(grid.Model().GetDisplayText(1, 2), FormatLength(297.0));
        EXPECT_EQ(grid.GetCurrentCell(), std::make_pair(1, 1));
        bool evaluate = false;
        bool format = false;
        grid.GetExpressionColumn(1, evaluate, format);
        EXPECT_FALSE(evaluate);
        EXPECT_TRUE(format);
        grid.GetExpressionColumn(3, evaluate, format);
        EXPECT_TRUE(evaluate);
        EXPECT_FALSE(format);
        Click(dialog, QStringLiteral("2"));
    });
}

TEST_F(RefLibraryDialog, OkWithoutChangesRewritesTheFileWithSixDecimals)
{
    RunCommand([](CEditGridWnd&, QDialog& dialog) { Click(dialog, QStringLiteral("1")); });
    // Each rectangle becomes name, length, width and description, joined by a comma and a blank,
    // with six decimals and CRLF line ends: 1200.5 is written as 1200.500000, and an empty
    // description leaves a trailing comma and blank.
    EXPECT_EQ(LibraryFile(),
              QByteArray("A4, 297.000000, 210.000000, ISO sheet\r\nBoard, 1200.500000, 800.000000, \r\n"));
    EXPECT_EQ(g_refRectLibrary.GetCount(), 2);
}

TEST_F(RefLibraryDialog, OkTakesTheEditedRowsCancelNothing)
{
    RunCommand([](CEditGridWnd& grid, QDialog& dialog) {
        // Cell (2, 4) is the last cell of the last row, so the Tab after it adds row 3; the three
        // values then fill name, length and width, and the description stays empty.
        grid.SetCurrentCell(2, 4);
        QTest::keyClick(&grid, Qt::Key_Tab); // appends row 3
        for (const char* text : {"B5", "250", "176"})
            TypeAndTab(grid, QString::fromLatin1(text));
        grid.SetCurrentCell(1, 1);
        // selectRow counts from 0, so this selects grid row 1, A4, which Delete then removes.
        grid.selectRow(0);
        QTest::keyClick(&grid, Qt::Key_Delete);
        Click(dialog, QStringLiteral("1"));
    });
    EXPECT_EQ(g_refRectLibrary.GetEntries(),
              (std::vector<CRefRectDef>{{"Board", "", 1200.5, 800.0}, {"B5", "", 250.0, 176.0}}));
    EXPECT_EQ(LibraryFile(), QByteArray("Board, 1200.500000, 800.000000, \r\nB5, 250.000000, 176.000000, \r\n"));

    // Closing with "2" after an edit leaves the library as the first run saved it.
    RunCommand([](CEditGridWnd& grid, QDialog& dialog) {
        grid.SetValue(1, 1, QStringLiteral("Changed"));
        Click(dialog, QStringLiteral("2"));
    });
    EXPECT_EQ(g_refRectLibrary.GetAt(0).name, QStringLiteral("Board"));
}

// A length cell takes its whole text as a length in the display unit: text that is none
// stays in the cell as typed, and OK refuses it with the reason, the cell opened with its
// text selected to be put right.
TEST_F(RefLibraryDialog, ALengthCellHoldingNoLengthIsRefusedAtOk)
{
    // Each round types a text that is not a plain number into the length cell of row 1 and expects
    // OK to be refused with one more parse message. It then leaves the editor with Escape, so the
    // next round starts on the same cell.
    RunCommand([this](CEditGridWnd& grid, QDialog& dialog) {
        std::vector<int> messages;
        for (const char* typed : {"5in", "5,5", "0x10", "1e", "2 1/2"}) {
            const QString text = QString::fromLatin1(typed);
            grid.setFocus();
            grid.SetCurrentCell(1, 2);
            TypeAndTab(grid, text);
            EXPECT_EQ(grid.Model().GetDisplayText(1, 2), text) << typed;
            Click(dialog, QStringLiteral("1"));
            messages.push_back(IDP_PARSE_REAL);
            EXPECT_TRUE(dialog.isVisible()) << typed;
            EXPECT_EQ(m_messages.Ids(), messages) << typed;
            EXPECT_EQ(grid.GetCurrentCell(), std::make_pair(1, 2)) << typed;
            auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(grid.currentIndex()));
            ASSERT_NE(editor, nullptr) << typed;
            EXPECT_EQ(editor->selectedText(), text) << typed;
            QTest::keyClick(editor, Qt::Key_Escape);
        }
        grid.SetCurrentCell(1, 2);
        TypeAndTab(grid, QStringLiteral("250"));
        Click(dialog, QStringLiteral("1"));
    });
    // A length the cell accepts lets OK through, and the library's first entry takes it.
    EXPECT_EQ(g_refRectLibrary.GetAt(0).length, 250.0);
}

TEST_F(RefLibraryDialog, AFileThatCannotBeWrittenKeepsTheDialogAndTheLibrary)
{
    // With a file standing where the Data folder should be, writing the library file fails.
    QDir(m_installation.Path(QStringLiteral("Data"))).removeRecursively();
    m_installation.WriteFile(QStringLiteral("Data"), "a file where the folder should be");
    RunCommand([](CEditGridWnd& grid, QDialog& dialog) {
        grid.SetValue(1, 1, QStringLiteral("Changed"));
        Click(dialog, QStringLiteral("1"));
        EXPECT_TRUE(dialog.isVisible());
        Click(dialog, QStringLiteral("2"));
    });
    // The write error is the only message, and the library keeps its first entry unchanged once
    // the dialog is closed with "2".
    EXPECT_EQ(m_messages.Ids(), (std::vector<int>{IDP_FAILED_IO_ERROR_WRITE}));
    EXPECT_EQ(g_refRectLibrary.GetAt(0).name, QStringLiteral("A4"));
}

} // namespace

/*
 * Drives a CEditGridWnd in a shown window with real key presses, header and cell clicks, context
 * menus and modal dialogs, then checks the stored values, the codes sent through Notify and the
 * messages recorded. The EditGridTest fixture builds the grid from a stored layout and gives
 * columns 2 and 3 the length-edit style. It records every notification code and offers helpers
 * that type into a cell, click row headers and pick a context-menu command.
 * GridExpressionCommandTest adds two filled rows and per-column expression permissions, so the
 * evaluate and format commands can run over selections. A last test checks which font face the
 * grid takes from the profile.
 */
#include "foundation/grids/editgridwnd.h"
#include "foundation/grids/gridlayout.h"
#include "foundation/grids/gridupdateguard.h"
#include "foundation/numberfixture.h"
#include "foundation/numbertext.h"
#include "platform/profile.h"
#include "platform/resources.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "support/fixtures.h"
#include "support/modaldriver.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// A reference-library grid (Name, Length, Width, Remarks; the lengths are length cells)
// in a shown window, with every notification it sends recorded.
class EditGridTest : public NumberTextTest {
protected:
    // Columns 2 and 3 get the length style after the grid is built, so the unit-conversion tests
    // apply to exactly those columns. The window must be active and the grid focused before any
    // QTest key click can reach it.
    void SetUp() override
    {
        NumberTextTest::SetUp();
        auto* layout = new QVBoxLayout(&m_window);
        m_grid = new CEditGridWnd(207, QStringLiteral("IDR_REF_DEF_OGL"), &m_window);
        CGridStyle length;
        length.control = GRID_CTRL_LENEDIT;
        m_grid->Model().SetColumnStyle(2, length);
        m_grid->Model().SetColumnStyle(3, length);
        layout->addWidget(m_grid);
        // Every code the grid sends is pushed in order and checked to carry the grid's id, so
        // tests can compare both the order and the count of notifications.
        QObject::connect(m_grid, &CEditGridWnd::Notify, [this](int id, int code) {
            EXPECT_EQ(id, 207);
            m_codes.push_back(code);
        });
        m_window.resize(700, 400);
        m_window.show();
        m_window.activateWindow();
        // An ASSERT in SetUp stops the test here if the window never becomes active, because every
        // later key click would go nowhere.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        m_grid->setFocus();
    }

    // Rows of the given names (the other cells empty); the notifications start afresh.
    void Fill(const QStringList& names)
    {
        {
            // The guard lasts until the closing brace. As
            // ReadOnlyCellsTakeValuesOnlyInsideTheUpdateGuard shows, it turns repainting off and
            // lets values into read-only cells while it holds.
            CGridUpdateGuard guard(*m_grid);
            m_grid->SetRowCount(int(names.size()));
            for (int row = 1; row <= int(names.size()); ++row)
                m_grid->SetValue(row, 1, names[row - 1]);
        }
        // Each test then starts at (1,1), unmodified, and sees only the notifications its own
        // actions cause.
        m_grid->SetCurrentCell(1, 1);
        m_grid->SetModified(false);
        m_codes.clear();
    }

    // Reads column 1 of every row from top to bottom, so a deletion can be compared with the
    // expected list of names.
    QStringList Names() const
    {
        QStringList names;
        for (int row = 1; row <= m_grid->GetRowCount(); ++row)
            names.append(m_grid->GetValue(row, 1));
        return names;
    }

    // Types into the current cell as a user does (the first key opens the editor) and
    // ends with Return.
    void TypeInCell(const QString& text)
    {
        // The first character must be Latin-1, since toLatin1 turns it into the key. Clicking that
        // key on the grid opens the editor, which indexWidget then returns, and the rest of the
        // text goes straight into the editor.
        QTest::keyClick(m_grid, text.at(0).toLatin1());
        QWidget* editor = m_grid->indexWidget(m_grid->currentIndex());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }

    // Clicks row headers; with extend, Ctrl adds each row as a range of its own.
    void ClickRowHeaders(std::initializer_list<int> rows, bool extend = true)
    {
        QHeaderView* header = m_grid->verticalHeader();
        bool first = true;
        for (int row : rows) {
            // The middle of the section: near its edges a press starts resizing it.
            const QPoint at(header->width() / 2,
                            header->sectionViewportPosition(row - 1) + header->sectionSize(row - 1) / 2);
            // Header sections count from 0, hence row - 1. The first row is clicked plain, which
            // replaces the selection; each later one gets Ctrl unless extend is false.
            QTest::mouseClick(header->viewport(), Qt::LeftButton,
                              extend && !first ? Qt::ControlModifier : Qt::NoModifier, at);
            first = false;
        }
    }

    QPoint CellCentre(int row, int col) const
    {
        // Turns the 1-based row and column into the model's 0-based index and takes the centre of
        // the cell rectangle, in the viewport coordinates that the context-menu event expects.
        return m_grid->visualRect(m_grid->Model().index(row - 1, col - 1)).center();
    }

    // Right-clicks the cell and chooses the menu item with the command id.
    void ChooseFromContextMenu(int row, int col, int commandId)
    {
        bool chosen = false;
        // The menu runs its own event loop inside sendEvent below, so this zero-delay timer fires
        // while the menu is open. It records the enabled state of every action under its data
        // value, then clicks the wanted action, which closes the menu and lets sendEvent return.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            // The action is found by its object name, which is the command id as text. A failed
            // ASSERT here leaves only the lambda, so the EXPECT on chosen is what reports it.
            QAction* action = menu->findChild<QAction*>(QString::number(commandId));
            ASSERT_NE(action, nullptr);
            m_menuStates[commandId] = action->isEnabled();
            for (QAction* item : menu->actions())
                m_menuStates[item->data().toInt()] = item->isEnabled();
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            chosen = true;
        });
        const QPoint at = CellCentre(row, col);
        // The event is sent straight to the viewport at an exact point, with the global position
        // mapped from that same point.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(m_grid->viewport(), &event);
        EXPECT_TRUE(chosen);
    }

    // Only the length unit and the decimals index change; the other unit settings stay as they
    // are.
    static void UseUnit(int unit, int decimalsIndex = 3)
    {
        UnitSettings settings = CurrentUnitSettings();
        settings.lengthUnit = unit;
        settings.decimalsIndex = decimalsIndex;
        ApplyUnitSettings(settings);
    }

    // m_install is declared first, so it is built before the window and grid and destroyed after
    // them. The grid is a child of m_window and is deleted with it.
    TempInstallation m_install;
    MessageRecorder m_messages;
    std::vector<int> m_codes;
    std::map<int, bool> m_menuStates;
    QWidget m_window;
    CEditGridWnd* m_grid = nullptr;
};

// The object name comes from the id, and the four columns come from the stored layout. A header
// name with spaces around it still translates, an unknown one comes back unchanged, and an unknown
// layout name gives no value.
TEST_F(EditGridTest, TheStoredLayoutGivesTheColumnsWithTranslatedHeadersAndOneRow)
{
    EXPECT_EQ(m_grid->objectName(), QStringLiteral("207"));
    ASSERT_EQ(m_grid->GetColCount(), 4);
    EXPECT_EQ(m_grid->GetRowCount(), 1);
    EXPECT_EQ(m_grid->Model().GetHeader(1), LoadString(IDS_NAME));
    EXPECT_EQ(m_grid->Model().GetHeader(2), LoadString(IDS_LENGTH));
    EXPECT_EQ(m_grid->Model().GetHeader(4), LoadString(IDS_REMARKS));
    EXPECT_EQ(TranslateGridHeader(QStringLiteral(" length ")), LoadString(IDS_LENGTH));
    EXPECT_EQ(TranslateGridHeader(QStringLiteral("Colour")), QStringLiteral("Colour"));
    EXPECT_FALSE(LoadGridLayout(QStringLiteral("NO_SUCH_LAYOUT")).has_value());
    EXPECT_FALSE(m_grid->IsModified());
}

// Each case types a value in the display unit and expects millimetres to be stored. For example,
// under UNIT_DECIMAL_INCH 2 becomes 2 × 25.4 = 50.8, and under UNIT_FRACTIONAL_INCH 1 1/4 becomes
// 1.25 × 25.4 = 31.75. The shown text is checked against FormatLength of the stored number, so
// display and storage agree in every case.
TEST_F(EditGridTest, TypingIntoALengthCellStoresMillimetresInEveryDisplayUnit)
{
    struct Case {
        int unit;
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {UNIT_MM, "12.5", "12.5"},       {1, "2", "20"},
        {UNIT_M2, "0.5", "500"},         {UNIT_FRACTIONAL_INCH, "1 1/4", "31.75"},
        {UNIT_DECIMAL_INCH, "2", "50.8"}, {5, "1", "304.8"},
        {6, "1", "30"},
    };
    for (const Case& c : cases) {
        UseUnit(c.unit);
        m_grid->SetCurrentCell(1, 2);
        TypeInCell(QString::fromLatin1(c.typed));
        EXPECT_EQ(m_grid->GetValue(1, 2), QString::fromLatin1(c.stored)) << c.unit;
        EXPECT_EQ(m_grid->Model().GetDisplayText(1, 2), FormatLength(ParseDouble(QString::fromLatin1(c.stored))));
    }
    EXPECT_TRUE(m_grid->IsModified());
}

// The digit opens the length editor, and Escape closes it without storing anything.
TEST_F(EditGridTest, TheLengthCellEditorCarriesTheNamesOfItsControlAndAttribute)
{
    m_grid->SetCurrentCell(1, 2);
    QTest::keyClick(m_grid, '1');
    QWidget* editor = m_grid->indexWidget(m_grid->currentIndex());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->accessibleName(), QStringLiteral("LenEdit control for the Grid"));
    EXPECT_EQ(editor->accessibleDescription(), QStringLiteral("To specify control Type, Length or Area, L or A."));
    QTest::keyClick(editor, Qt::Key_Escape);
}

// 1.23 inches is stored as 1.23 × 25.4 = 31.242 mm, but one display decimal shows 1.2. An editor
// opened with F2 and confirmed unchanged must not write the rounded 1.2 back.
TEST_F(EditGridTest, ALengthCellKeepsFullPrecisionWhateverTheDisplayDecimals)
{
    UseUnit(UNIT_DECIMAL_INCH, 1);
    m_grid->SetCurrentCell(1, 2);
    TypeInCell(QStringLiteral("1.23"));
    EXPECT_EQ(m_grid->GetValue(1, 2), QStringLiteral("31.242"));
    EXPECT_EQ(m_grid->Model().GetDisplayText(1, 2), QStringLiteral("1.2"));

    // Opening the editor and leaving it unchanged keeps the stored value.
    QTest::keyClick(m_grid, Qt::Key_F2);
    QTest::keyClick(m_grid->indexWidget(m_grid->currentIndex()), Qt::Key_Return);
    EXPECT_EQ(m_grid->GetValue(1, 2), QStringLiteral("31.242"));
}

// From column 4, Tab goes to column 1 of the next row. From the last cell of the last row it
// appends a row, sends GN_ROW_APPENDED and leaves the grid unmodified. Once appending is turned
// off, the current cell stays where it is.
TEST_F(EditGridTest, TabWalksTheCellsAndAppendsARowAfterTheLast)
{
    Fill({"A", "B"});
    for (int col = 2; col <= 4; ++col) {
        QTest::keyClick(m_grid, Qt::Key_Tab);
        EXPECT_EQ(m_grid->GetCurrentCell(), std::make_pair(1, col));
    }
    QTest::keyClick(m_grid, Qt::Key_Tab);
    EXPECT_EQ(m_grid->GetCurrentCell(), std::make_pair(2, 1));
    m_grid->SetCurrentCell(2, 4);
    m_codes.clear();
    QTest::keyClick(m_grid, Qt::Key_Tab);
    EXPECT_EQ(m_grid->GetRowCount(), 3);
    EXPECT_EQ(m_grid->GetCurrentCell(), std::make_pair(3, 1));
    EXPECT_EQ(m_codes.back(), CEditGridWnd::GN_ROW_APPENDED);
    EXPECT_FALSE(m_grid->IsModified()); // a new row is no change

    // Tab from an open editor stores the text and moves on.
    m_grid->SetCurrentCell(3, 1);
    // Key C without Shift opens the editor holding c, and Tab from inside the editor both commits
    // the text and moves one column right.
    QTest::keyClick(m_grid, Qt::Key_C);
    QTest::keyClick(m_grid->indexWidget(m_grid->currentIndex()), Qt::Key_Tab);
    EXPECT_EQ(m_grid->GetValue(3, 1), QStringLiteral("c"));
    EXPECT_EQ(m_grid->GetCurrentCell(), std::make_pair(3, 2));

    m_grid->SetCanAppendRows(false);
    m_grid->SetCurrentCell(3, 4);
    QTest::keyClick(m_grid, Qt::Key_Tab);
    EXPECT_EQ(m_grid->GetRowCount(), 3);
    EXPECT_EQ(m_grid->GetCurrentCell(), std::make_pair(3, 4));
}

// Shift+Tab from (1,1) wraps to the last cell (3,4). Backtab from column 1 goes to column 4 of the
// row above.
TEST_F(EditGridTest, ShiftTabWalksBackAndWrapsFromTheFirstCellToTheLast)
{
    Fill({"A", "B", "C"});
    QTest::keyClick(m_grid, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(m_grid->GetCurrentCell(), std::make_pair(3, 4));
    QTest::keyClick(m_grid, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(m_grid->GetCurrentCell(), std::make_pair(3, 3));
    m_grid->SetCurrentCell(2, 1);
    QTest::keyClick(m_grid, Qt::Key_Backtab);
    EXPECT_EQ(m_grid->GetCurrentCell(), std::make_pair(1, 4));
}

// Ctrl-clicking headers 2 and 4 gives two separate ranges. One Delete removes both, with
// GN_DELETING_ROWS sent first and GN_ROWS_DELETED last, and shows no message.
TEST_F(EditGridTest, DeleteKeyRemovesEverySelectedRange)
{
    Fill({"A", "B", "C", "D", "E"});
    ClickRowHeaders({2, 4});
    ASSERT_EQ(m_grid->GetSelectedRowRanges(), (std::vector<std::pair<int, int>>{{2, 2}, {4, 4}}));
    m_codes.clear();
    QTest::keyClick(m_grid, Qt::Key_Delete);
    EXPECT_EQ(Names(), (QStringList{"A", "C", "E"}));
    EXPECT_EQ(m_codes.front(), CEditGridWnd::GN_DELETING_ROWS);
    EXPECT_EQ(m_codes.back(), CEditGridWnd::GN_ROWS_DELETED);
    EXPECT_TRUE(m_grid->IsModified());
    EXPECT_TRUE(m_messages.Ids().empty());
}

// Deleting rows is one undo step: undo brings every deleted row back in its place, with
// its values and its cell styles; earlier steps are given up.
TEST_F(EditGridTest, UndoBringsDeletedRowsBackInOneStep)
{
    // The edit to row 1 is an earlier undo step. The read-only style on row 4, column 2 marks
    // where D's styles go.
    Fill({"A", "B", "C", "D", "E"});
    m_grid->SetValue(1, 1, QStringLiteral("a"));
    CGridStyle locked;
    locked.readOnly = true;
    m_grid->Model().SetCellStyle(4, 2, locked);
    ClickRowHeaders({2, 4});
    QTest::keyClick(m_grid, Qt::Key_Delete);
    ASSERT_EQ(Names(), (QStringList{"a", "C", "E"}));
    // After the deletion row 3 holds E, and it has not taken over D's read-only style, so styles
    // move with their rows.
    EXPECT_FALSE(m_grid->Model().GetStyle(3, 2).IsReadOnly());

    ASSERT_TRUE(m_grid->Model().Undo());
    EXPECT_EQ(Names(), (QStringList{"a", "B", "C", "D", "E"}));
    EXPECT_TRUE(m_grid->Model().GetStyle(4, 2).IsReadOnly());
    EXPECT_FALSE(m_grid->Model().GetStyle(5, 2).IsReadOnly());
    EXPECT_FALSE(m_grid->Model().CanUndo());

    // Redo removes rows 2 and 4 again.
    ASSERT_TRUE(m_grid->Model().Redo());
    EXPECT_EQ(Names(), (QStringList{"a", "C", "E"}));
}

// Ctrl-clicking 1, 3 and 2 selects all three rows, each as a range of its own. The menu's Delete
// then shows two messages, that the last row cannot be deleted and a request to select rows, and
// no row goes.
TEST_F(EditGridTest, RowsSelectedInSeveralRangesAreNeverAllDeleted)
{
    Fill({"A", "B", "C"});
    ClickRowHeaders({1, 3, 2});
    ChooseFromContextMenu(2, 1, ID_GRID_DELETE);
    EXPECT_EQ(m_messages.Ids(), (std::vector<int>{IDS_CANNOT_DELETE_LAST_ROW, IDS_SELECT_ROWS_TO_DELETE}));
    EXPECT_EQ(Names(), (QStringList{"A", "B", "C"}));

    // The same by the Delete key: the rows stay.
    ClickRowHeaders({1, 3, 2});
    // The Delete key deletes nothing for this selection either, and it sends no GN_ROWS_DELETED.
    QTest::keyClick(m_grid, Qt::Key_Delete);
    EXPECT_EQ(m_grid->GetRowCount(), 3);
    EXPECT_EQ(std::count(m_codes.begin(), m_codes.end(), int(CEditGridWnd::GN_ROWS_DELETED)), 0);
}

TEST_F(EditGridTest, AnOwnerCanVetoTheDeletion)
{
    Fill({"A", "B"});
    // Qt calls slots in the order they were connected, so the fixture's recorder has already
    // stored GN_DELETING_ROWS when this veto runs. The veto stops the deletion and the
    // GN_ROWS_DELETED that would follow.
    QObject::connect(m_grid, &CEditGridWnd::Notify, [this](int, int code) {
        if (code == CEditGridWnd::GN_DELETING_ROWS)
            m_grid->VetoRowDeletion();
    });
    ClickRowHeaders({1});
    QTest::keyClick(m_grid, Qt::Key_Delete);
    EXPECT_EQ(Names(), (QStringList{"A", "B"}));
    EXPECT_EQ(m_codes, (std::vector<int>{CEditGridWnd::GN_DELETING_ROWS}));
}

// With a current cell but no selected row header, the Delete key only empties that cell, so row
// 2's name becomes empty. The menu's Delete instead asks for rows to be selected and keeps both
// rows.
TEST_F(EditGridTest, DeleteWithoutWholeRowsClearsCellsByKeyAndIsRefusedFromTheMenu)
{
    Fill({"A", "B"});
    m_grid->SetCurrentCell(2, 1);
    QTest::keyClick(m_grid, Qt::Key_Delete);
    EXPECT_EQ(Names(), (QStringList{"A", ""}));
    ChooseFromContextMenu(1, 1, ID_GRID_DELETE);
    EXPECT_EQ(m_messages.Ids(), (std::vector<int>{IDS_SELECT_ROWS_TO_DELETE}));
    EXPECT_EQ(m_grid->GetRowCount(), 2);
}

TEST_F(EditGridTest, ContextMenuAppendsRowsRefusesInsertionAndOffersExpressionsByColumn)
{
    Fill({"A"});
    // Column 2 allows evaluate but not format and column 1 the reverse, as the recorded menu
    // states for each clicked column show.
    m_grid->SetExpressionColumn(2, true, false);
    m_grid->SetExpressionColumn(1, false, true);
    // Appending from the menu makes column 1 of the new row current.
    ChooseFromContextMenu(1, 1, ID_GRID_APPEND_ROW);
    EXPECT_EQ(m_grid->GetRowCount(), 2);
    EXPECT_EQ(m_grid->GetCurrentCell(), std::make_pair(2, 1));
    EXPECT_EQ(m_codes.back(), CEditGridWnd::GN_ROW_APPENDED);
    EXPECT_FALSE(m_menuStates[ID_GRID_EVALUATE_EXPRESSION]);
    EXPECT_TRUE(m_menuStates[ID_GRID_FORMAT_EXPRESSION]);
    EXPECT_TRUE(m_menuStates[ID_GRID_PASTE]);

    // Insert is refused with IDS_INSERT_NOT_ALLOWED and the row count stays 2.
    ChooseFromContextMenu(1, 2, ID_GRID_INSERT_ROW);
    EXPECT_EQ(m_messages.Ids(), (std::vector<int>{IDS_INSERT_NOT_ALLOWED}));
    EXPECT_TRUE(m_menuStates[ID_GRID_EVALUATE_EXPRESSION]);
    EXPECT_FALSE(m_menuStates[ID_GRID_FORMAT_EXPRESSION]);
    EXPECT_EQ(m_grid->GetRowCount(), 2);

    // With appending turned off, the menu command adds no row.
    m_grid->SetCanAppendRows(false);
    ChooseFromContextMenu(1, 1, ID_GRID_APPEND_ROW);
    EXPECT_EQ(m_grid->GetRowCount(), 2);
}

// Pasted numbers are read in the display unit, so under decimal inch 2, 3 and 0.5 become 50.8,
// 76.2 and 12.7 mm. The block starts at the current cell (1,2), so its second field lands in
// column 3 and its second line in row 2.
TEST_F(EditGridTest, PastedLengthsAreReadInTheDisplayUnitExceptMillimetres)
{
    Fill({"A", "B"});
    UseUnit(UNIT_DECIMAL_INCH, 1);
    QApplication::clipboard()->setText(QStringLiteral("2\t3\r\n1\t0.5\r\n"));
    m_grid->SetCurrentCell(1, 2);
    QTest::keyClick(m_grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(m_grid->GetValue(1, 2), QStringLiteral("50.8"));
    EXPECT_EQ(m_grid->GetValue(1, 3), QStringLiteral("76.2"));
    EXPECT_EQ(m_grid->GetValue(2, 3), QStringLiteral("12.7"));

    // Under millimetres the pasted 2 is stored unchanged.
    UseUnit(UNIT_MM);
    QApplication::clipboard()->setText(QStringLiteral("2"));
    m_grid->SetCurrentCell(1, 2);
    ChooseFromContextMenu(1, 2, ID_GRID_PASTE);
    EXPECT_EQ(m_grid->GetValue(1, 2), QStringLiteral("2"));

    // Copy gives the cells as they are shown, which pastes back to the same values.
    UseUnit(UNIT_DECIMAL_INCH, 1);
    m_grid->SetCurrentCell(1, 3);
    // 76.2 mm shows as 3 at one inch decimal, and copy puts that shown text on the clipboard
    // followed by a line end.
    QTest::keyClick(m_grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("3\n"));
}

// Both SetValue calls between BeginTransaction and CommitTransaction form one undo step, so a
// single Ctrl+Z restores both names.
TEST_F(EditGridTest, UndoRestoresTheCellsOfOneTransaction)
{
    Fill({"A", "B"});
    m_grid->Model().BeginTransaction();
    m_grid->SetValue(1, 1, QStringLiteral("X"));
    m_grid->SetValue(2, 1, QStringLiteral("Y"));
    m_grid->Model().CommitTransaction();
    QTest::keyClick(m_grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Names(), (QStringList{"A", "B"}));
}

TEST_F(EditGridTest, CheckBoxClicksToggleTheValueAndNotify)
{
    // A second grid, built from another stored layout, whose row 1, column 2 toggles on a click.
    // It lives on the stack and leaves m_window when it is destroyed at the end of the test.
    CEditGridWnd grid(465, QStringLiteral("IDR_ENT_PROP_OGL"), &m_window);
    m_window.layout()->addWidget(&grid);
    std::vector<int> codes;
    QObject::connect(&grid, &CEditGridWnd::Notify, [&](int, int code) { codes.push_back(code); });
    grid.show();
    // The click sets the cell to 1 and records it as the last clicked cell. It sends
    // GN_CELL_CLICKED along the way and GN_BUTTON_CLICKED as the last code, and Space then toggles
    // the value back to 0.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      grid.visualRect(grid.Model().index(0, 1)).center());
    EXPECT_EQ(grid.GetValue(1, 2), QStringLiteral("1"));
    EXPECT_EQ(grid.GetLastCellRow(), 1);
    EXPECT_EQ(grid.GetLastCellCol(), 2);
    EXPECT_EQ(codes.back(), CEditGridWnd::GN_BUTTON_CLICKED);
    EXPECT_NE(std::find(codes.begin(), codes.end(), CEditGridWnd::GN_CELL_CLICKED), codes.end());
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_EQ(grid.GetValue(1, 2), QStringLiteral("0"));
}

// A move within a row sends GN_CELL_CHANGING then GN_CELL_MOVED; a move to another row adds
// GN_ROW_MOVED between them.
TEST_F(EditGridTest, MovingTheCurrentCellNotifiesBeforeAndAfter)
{
    Fill({"A", "B"});
    m_grid->SetCurrentCell(1, 2);
    EXPECT_EQ(m_codes, (std::vector<int>{CEditGridWnd::GN_CELL_CHANGING, CEditGridWnd::GN_CELL_MOVED}));
    m_codes.clear();
    m_grid->SetCurrentCell(2, 2);
    EXPECT_EQ(m_codes, (std::vector<int>{CEditGridWnd::GN_CELL_CHANGING, CEditGridWnd::GN_ROW_MOVED,
                                         CEditGridWnd::GN_CELL_MOVED}));
}

// Column 0 gives a count of 0 and no values, while column 1 gives each row's value with its spaces
// trimmed. FindEmptyCell(4) finds row 1 empty, shows a message built from the row number and the
// Remarks header, and makes that cell current.
TEST_F(EditGridTest, ColumnValuesAndTheSearchForAnEmptyCell)
{
    Fill({" A ", "B"});
    QStringList values;
    EXPECT_EQ(m_grid->GetColumnValues(values, 0), 0);
    EXPECT_TRUE(values.isEmpty());
    EXPECT_EQ(m_grid->GetColumnValues(values, 1), 2);
    EXPECT_EQ(values, (QStringList{"A", "B"}));

    EXPECT_FALSE(m_grid->FindEmptyCell(1));
    EXPECT_TRUE(m_messages.Ids().empty());
    EXPECT_TRUE(m_grid->FindEmptyCell(4));
    ASSERT_EQ(m_messages.Ids(), (std::vector<int>{IDS_GRID_CELL_EMPTY}));
    EXPECT_EQ(m_messages.Messages()[0].text,
              FormatMessageText(LoadString(IDS_GRID_CELL_EMPTY), {QStringLiteral("1"), LoadString(IDS_REMARKS)}));
    EXPECT_EQ(m_grid->GetCurrentCell(), std::make_pair(1, 4));
}

// A read-only column refuses SetValue outside the guard. Inside the guard updates are off and the
// value is taken, and once the guard ends updates come back and the cell refuses again.
TEST_F(EditGridTest, ReadOnlyCellsTakeValuesOnlyInsideTheUpdateGuard)
{
    CGridStyle readOnly;
    readOnly.readOnly = true;
    m_grid->Model().SetColumnStyle(1, readOnly);
    EXPECT_FALSE(m_grid->SetValue(1, 1, QStringLiteral("X")));
    {
        CGridUpdateGuard guard(*m_grid);
        EXPECT_FALSE(m_grid->updatesEnabled());
        EXPECT_TRUE(m_grid->SetValue(1, 1, QStringLiteral("X")));
    }
    EXPECT_TRUE(m_grid->updatesEnabled());
    EXPECT_EQ(m_grid->GetValue(1, 1), QStringLiteral("X"));
    EXPECT_FALSE(m_grid->SetValue(1, 1, QStringLiteral("Y")));
}

// The expression commands on a grid with lengths 500 x 400 and 250 x 176.
class GridExpressionCommandTest : public EditGridTest {
protected:
    // Name allows format only, Length and Width evaluate only, and Remarks both. The codes are
    // cleared so each test counts only its own notifications.
    void SetUp() override
    {
        EditGridTest::SetUp();
        Fill({"A4", "B5"});
        m_grid->SetValue(1, 2, QStringLiteral("500"));
        m_grid->SetValue(1, 3, QStringLiteral("400"));
        m_grid->SetValue(2, 2, QStringLiteral("250"));
        m_grid->SetValue(2, 3, QStringLiteral("176"));
        m_grid->SetExpressionColumn(1, false, true);
        m_grid->SetExpressionColumn(2, true, false);
        m_grid->SetExpressionColumn(3, true, false);
        m_grid->SetExpressionColumn(4, true, true);
        m_codes.clear();
    }

    // Selects the cells; with add, as a further range beside the selection.
    void SelectCells(int top, int left, int bottom, int right, bool add = false)
    {
        // 1-based positions become 0-based indices. ClearAndSelect replaces the selection, while
        // Select adds a further range.
        m_grid->selectionModel()->select(
            QItemSelection(m_grid->Model().index(top - 1, left - 1), m_grid->Model().index(bottom - 1, right - 1)),
            add ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
    }

    QStringList Column(int col) const
    {
        return {m_grid->GetValue(1, col), m_grid->GetValue(2, col)};
    }
};

// 2*$2 + 2*$3 over Remarks gives 2×500 + 2×400 = 1800 and 2×250 + 2×176 = 852. Both cells change
// under one GN_CELL_MODIFIED, and one Ctrl+Z empties both.
TEST_F(GridExpressionCommandTest, EvaluateAsksForTheExpressionAndMakesOneUndoStep)
{
    SelectCells(1, 4, 2, 4);
    // The handler must be set up before the command runs, because the dialog blocks until it is
    // closed.
    WhenModalShows(QStringLiteral("256"), [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), DialogText(QStringLiteral("256"), QStringLiteral("caption")));
        TypeInto(Child<QLineEdit>(dialog, QStringLiteral("169")), QStringLiteral("2 * $2 + 2 * $3"));
        Click(dialog, QStringLiteral("1"));
    });
    ChooseFromContextMenu(1, 4, ID_GRID_EVALUATE_EXPRESSION);
    EXPECT_EQ(Column(4), (QStringList{"1800", "852"}));
    // The two cells are reported once.
    EXPECT_EQ(std::count(m_codes.begin(), m_codes.end(), int(CEditGridWnd::GN_CELL_MODIFIED)), 1);

    QTest::keyClick(m_grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Column(4), (QStringList{"", ""}));
}

TEST_F(GridExpressionCommandTest, FormatIsAskedForInItsOwnCaptionAndCancelChangesNothing)
{
    SelectCells(1, 1, 2, 1);
    WhenModalShows(QStringLiteral("256"), [](QDialog& dialog) {
        // Format uses its own caption variant. Closing the dialog with this button leaves Name
        // unchanged, while applying the same pattern directly fills in each row's shown length and
        // width.
        EXPECT_EQ(dialog.windowTitle(), DialogText(QStringLiteral("256"), QStringLiteral("caption:format")));
        TypeInto(Child<QLineEdit>(dialog, QStringLiteral("169")), QStringLiteral("$2 x $3"));
        Click(dialog, QStringLiteral("2"));
    });
    m_grid->OnFormatExpression();
    EXPECT_EQ(Column(1), (QStringList{"A4", "B5"}));

    EXPECT_TRUE(m_grid->ApplyExpressionText(false, QStringLiteral("$2 x $3")));
    EXPECT_EQ(Column(1), (QStringList{"500 x 400", "250 x 176"}));
}

// The selection spans Name and Length. Because Name refuses Evaluate, the whole command is refused
// with a message and Length keeps its values.
TEST_F(GridExpressionCommandTest, ColumnsThatRefuseTheCommandShowAMessage)
{
    SelectCells(1, 1, 1, 2); // Name takes Format only
    m_grid->OnEvaluateExpression();
    EXPECT_EQ(m_messages.Ids(), (std::vector<int>{IDS_EXPRESSION_COLUMNS_REFUSED}));
    EXPECT_EQ(Column(2), (QStringList{"500", "250"}));
}

// The message differs from one formatted with an empty reason, so it carries the parser's text. No
// cell changes and no notification is sent.
TEST_F(GridExpressionCommandTest, AFailedExpressionShowsWhyAndChangesNothing)
{
    SelectCells(1, 2, 2, 2);
    EXPECT_FALSE(m_grid->ApplyExpressionText(true, QStringLiteral("$X * (2")));
    ASSERT_EQ(m_messages.Ids(), (std::vector<int>{IDS_EXPRESSION_FAILED}));
    EXPECT_NE(m_messages.Messages()[0].text, FormatMessageText(LoadString(IDS_EXPRESSION_FAILED), {QString()}));
    EXPECT_EQ(Column(2), (QStringList{"500", "250"}));
    EXPECT_TRUE(m_codes.empty());
}

// Only the first range (1,2) is computed, giving 500 + 1 = 501. The added range at (2,3) keeps
// 176.
TEST_F(GridExpressionCommandTest, OnlyTheFirstSelectedRangeIsComputed)
{
    SelectCells(1, 2, 1, 2);
    SelectCells(2, 3, 2, 3, true);
    EXPECT_TRUE(m_grid->ApplyExpressionText(true, QStringLiteral("$X + 1")));
    EXPECT_EQ(Column(2), (QStringList{"501", "250"}));
    EXPECT_EQ(Column(3), (QStringList{"400", "176"}));
}

} // namespace

// The temporary grid is built and destroyed before UnicodeFont is written, so only the second grid
// sees the setting and takes the MS Shell Dlg face.
TEST(EditGridFont, CellsTakeTheFaceForEveryLanguageOnlyWhenTheUserAskedForIt)
{
    TempInstallation installation;
    const QString plainFamily = CEditGridWnd(207, QStringLiteral("IDR_REF_DEF_OGL")).font().family();
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("UnicodeFont"), 1);
    const CEditGridWnd grid(207, QStringLiteral("IDR_REF_DEF_OGL"));
    EXPECT_EQ(grid.font().family(), QStringLiteral("MS Shell Dlg"));
    EXPECT_NE(plainFamily, QStringLiteral("MS Shell Dlg"));
}

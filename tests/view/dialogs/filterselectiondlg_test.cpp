/*
 * Tests of the filter-selection dialog and of the free functions that fill its choice lists. The
 * fixture resets the unit settings when it is built and when it is destroyed, so an inch setting
 * from one test cannot leak into the next. It also records the job's layer names as the list the
 * dialog is expected to return. Run hands the callback the three grids (layers, entity types and
 * conditions), then execs the dialog held in the fixture. Afterwards a test reads the dialog's
 * public result lists and the code it returned; which code comes back depends on the button that
 * ended it. Condition rows have four columns: property, condition, value and operation.
 */
#include "document/kestrovadoc.h"
#include "entities/entity.h"
#include "entities/layer.h"
#include "foundation/grids/editgridwnd.h"
#include "foundation/units.h"
#include "platform/resources.h"
#include "resources/stringids.h"
#include "support/fixtures.h"
#include "support/modaldriver.h"
#include "view/dialogs/filterchoices.h"
#include "view/dialogs/filterselectiondlg.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// A job with the user layers "Cut" and "Mark" besides its standard ones.
class FilterSelection : public ::testing::Test {
protected:
    FilterSelection()
    {
        ResetUnitSettings();
        m_doc.AddLayer(std::make_unique<CLayer>(QStringLiteral("Cut"), QString(), 0, 0, 1, 0, false));
        m_doc.AddLayer(std::make_unique<CLayer>(QStringLiteral("Mark"), QString(), 0, 0, 1, 0, false));
        // m_jobLayers is filled after both user layers are added, so it holds the standard layers
        // as well as "Cut" and "Mark".
        CollectLayerNames(m_doc.GetLayers(), m_jobLayers);
    }
    ~FilterSelection() override { ResetUnitSettings(); }

    // Runs the dialog; action runs in it with its three grids.
    int Run(std::function<void(QDialog&, CEditGridWnd& layers, CEditGridWnd& types, CEditGridWnd& conditions)> action)
    {
        // The callback is registered before exec because exec blocks until the dialog ends.
        WhenModalShows(QStringLiteral("23344"), [action](QDialog& dialog) {
            action(dialog, Child<CEditGridWnd>(dialog, QStringLiteral("458")),
                   Child<CEditGridWnd>(dialog, QStringLiteral("459")),
                   Child<CEditGridWnd>(dialog, QStringLiteral("460")));
        });
        return m_dialog.exec();
    }

    // Grows the grid only when it has fewer rows than asked for. It then writes the four cells
    // directly, so no cell editor or check runs; the property name is loaded from its string id.
    static void Condition(CEditGridWnd& grid, int row, int property, const char* condition, const char* value,
                          const char* operation)
    {
        if (grid.GetRowCount() < row)
            grid.SetRowCount(row);
        grid.SetValue(row, 1, LoadString(property));
        grid.SetValue(row, 2, QString::fromLatin1(condition));
        grid.SetValue(row, 3, QString::fromLatin1(value));
        grid.SetValue(row, 4, QString::fromLatin1(operation));
    }

    TempInstallation m_install;
    MessageRecorder m_messages;
    CKestrovaDoc m_doc;
    QStringList m_jobLayers;
    // Declared after m_doc so the document is built before the dialog takes its address; members
    // are destroyed in reverse order, so the dialog goes first.
    CFilterSelectionDlg m_dialog{&m_doc};
};

TEST(FilterChoices, ListsAndEntityKinds)
{
    QStringList list;
    // Each function returns the count and replaces the list's contents, which lets the same list
    // be reused below.
    EXPECT_EQ(GetFilterPropertyNames(list), 6);
    EXPECT_EQ(list, (QStringList{LoadString(IDS_LENGTH), LoadString(IDS_INCLINED_ANGLE), LoadString(IDS_RADIUS),
                                 LoadString(IDS_INCLUDED_ANGLE), LoadString(IDS_START_ANGLE),
                                 LoadString(IDS_END_ANGLE)}));
    EXPECT_EQ(GetFilterConditions(list), 3);
    EXPECT_EQ(GetFilterOperations(list), 2);
    EXPECT_EQ(list, (QStringList{"AND", "OR"}));
    // A kind is found from the lower-cased spline name as well as from the loaded arc name.
    EXPECT_EQ(FindFilterEntityKind(LoadString(IDS_SPLINE).toLower()), KIND_SPLINE);
    EXPECT_EQ(FindFilterEntityKind(LoadString(IDS_ARC)), KIND_ARC);
    // A name that matches no kind gives -1.
    EXPECT_EQ(FindFilterEntityKind(QStringLiteral("Circle")), -1);
}

TEST_F(FilterSelection, AddWithOneEmptyConditionTakesEveryCheckedLayerAndType)
{
    const int result = Run([this](QDialog& dialog, CEditGridWnd& layers, CEditGridWnd& types, CEditGridWnd& conditions) {
        ASSERT_EQ(layers.GetRowCount(), int(m_jobLayers.size()));
        // Every layer starts checked ("1"), and its name cell is locked.
        EXPECT_EQ(layers.GetValue(1, 2), QStringLiteral("1"));
        EXPECT_TRUE(layers.Model().GetStyle(1, 1).IsReadOnly());
        ASSERT_EQ(types.GetRowCount(), 4);
        // Grid rows and columns count from 1 and model indexes from 0, so the click below at model
        // index (1, 1) lands on this Arc row's second column.
        EXPECT_EQ(types.GetValue(2, 1), LoadString(IDS_ARC));
        EXPECT_EQ(conditions.GetRowCount(), 1);
        EXPECT_EQ(conditions.Model().GetStyle(1, 1).GetControl(), GRID_CTRL_CHOICE_LIST);
        // Unchecking Arc leaves arcs out.
        QTest::mouseClick(types.viewport(), Qt::LeftButton, {}, types.visualRect(types.Model().index(1, 1)).center());
        // Pressing the add button makes exec return FILTER_ADD.
        Click(dialog, QStringLiteral("461"));
    });
    EXPECT_EQ(result, CFilterSelectionDlg::FILTER_ADD);
    EXPECT_EQ(m_dialog.m_layers, m_jobLayers);
    EXPECT_EQ(m_dialog.m_layerIndices, ListedLayerIndices(m_doc.GetLayers()));
    EXPECT_EQ(m_dialog.m_types, (QStringList{LoadString(IDS_LINE), LoadString(IDS_POLYLINE), LoadString(IDS_SPLINE)}));
    // A single condition row left wholly empty gives no condition and no message.
    EXPECT_TRUE(m_dialog.m_conditions.empty());
    EXPECT_TRUE(m_messages.Ids().empty());
}

TEST_F(FilterSelection, EscapeAnswersOtherThanAddAndLeavesTheListsEmpty)
{
    const int result = Run([](QDialog& dialog, CEditGridWnd&, CEditGridWnd&, CEditGridWnd&) {
        // Focus is moved to the dialog so that the Escape key reaches it; the dialog is then
        // rejected.
        dialog.setFocus();
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_NE(result, CFilterSelectionDlg::FILTER_ADD);
    EXPECT_TRUE(m_dialog.m_layers.isEmpty());
    EXPECT_TRUE(m_dialog.m_types.isEmpty());
}

TEST_F(FilterSelection, ConditionsAreReadInRowOrderWithLengthsInMillimetres)
{
    UnitSettings settings = CurrentUnitSettings();
    settings.lengthUnit = UNIT_DECIMAL_INCH;
    ApplyUnitSettings(settings);
    const int result = Run([](QDialog& dialog, CEditGridWnd&, CEditGridWnd&, CEditGridWnd& conditions) {
        // The first property is chosen from its drop-down list, as a user does.
        conditions.setFocus();
        // F2 opens the editor of the current cell, and indexWidget returns it as a combo box.
        conditions.SetCurrentCell(1, 1);
        QTest::keyClick(&conditions, Qt::Key_F2);
        auto* list = qobject_cast<QComboBox*>(conditions.indexWidget(conditions.currentIndex()));
        ASSERT_NE(list, nullptr);
        ChooseWithKeys(*list, 0);
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_EQ(conditions.GetValue(1, 1), LoadString(IDS_LENGTH));
        conditions.SetValue(1, 2, QStringLiteral(">"));
        conditions.SetValue(1, 3, QStringLiteral("1"));
        conditions.SetValue(1, 4, QStringLiteral("AND"));
        Condition(conditions, 2, IDS_INCLINED_ANGLE, "=", "45", "");
        // Ends the dialog with FILTER_REMOVE.
        Click(dialog, QStringLiteral("462"));
    });
    EXPECT_EQ(result, CFilterSelectionDlg::FILTER_REMOVE);
    ASSERT_EQ(m_dialog.m_conditions.size(), 2u);
    EXPECT_EQ(m_dialog.m_conditions[0].property, LoadString(IDS_LENGTH));
    EXPECT_EQ(m_dialog.m_conditions[0].condition, QStringLiteral(">"));
    EXPECT_EQ(m_dialog.m_conditions[0].operation, QStringLiteral("AND"));
    // A length of 1 typed under inch display is stored in millimetres: 1 × 25.4 = 25.4.
    EXPECT_DOUBLE_EQ(m_dialog.m_conditions[0].value, 25.4);
    // Angles are not converted, so 45 stays 45.
    EXPECT_EQ(m_dialog.m_conditions[1].value, 45.0);
    // The last row may leave its operation empty.
    EXPECT_EQ(m_dialog.m_conditions[1].operation, QString());
}

TEST_F(FilterSelection, IncompleteConditionsAreReportedAndKeepTheDialogOpen)
{
    const int result = Run([this](QDialog& dialog, CEditGridWnd&, CEditGridWnd&, CEditGridWnd& conditions) {
        Condition(conditions, 1, IDS_LENGTH, ">", "10", "");
        Condition(conditions, 2, IDS_RADIUS, "<", "5", "");
        // Row 1 has no operation but another row follows it, so the message is raised and the
        // cursor moves to that cell, (1, 4).
        Click(dialog, QStringLiteral("461"));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(m_messages.Ids(), (std::vector<int>{IDS_FILTER_OPERATION_EMPTY}));
        EXPECT_EQ(conditions.GetCurrentCell(), std::make_pair(1, 4));

        conditions.SetValue(1, 4, QStringLiteral("OR"));
        // Clearing row 2's value triggers the empty-cell message. Its text names the row, 2, and
        // the value column.
        conditions.SetValue(2, 3, QString());
        Click(dialog, QStringLiteral("1"));
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(m_messages.Ids(), (std::vector<int>{IDS_FILTER_OPERATION_EMPTY, IDS_GRID_CELL_EMPTY}));
        EXPECT_EQ(m_messages.Messages()[1].text,
                  FormatMessageText(LoadString(IDS_GRID_CELL_EMPTY), {QStringLiteral("2"), LoadString(IDS_VALUE)}));

        conditions.SetValue(2, 3, QStringLiteral("5"));
        // With every cell filled, OK ends the dialog with FILTER_CLOSED, and both conditions are
        // still read.
        Click(dialog, QStringLiteral("1"));
    });
    EXPECT_EQ(result, CFilterSelectionDlg::FILTER_CLOSED);
    EXPECT_EQ(m_dialog.m_conditions.size(), 2u);
}

// Types into the current cell as a user does: the first key opens its editor, Return
// stores what was typed.
void TypeIntoCell(CEditGridWnd& grid, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    grid.setFocus();
    // The first key goes to the grid, whose key handling opens the editor on the current cell.
    QTest::keyClick(&grid, text.at(0).toLatin1(), modifiers);
    QWidget* editor = grid.indexWidget(grid.currentIndex());
    ASSERT_NE(editor, nullptr);
    // The modifiers are applied to every typed key, but not to the closing Return.
    for (const QChar c : text.mid(1))
        QTest::keyClick(editor, c == u',' ? Qt::Key_Comma : Qt::Key(c.unicode()), modifiers);
    QTest::keyClick(editor, Qt::Key_Return);
}

// A condition's value is the cell's whole text: one that is no number is refused when the
// dialog ends, its cell made current and opened with the text selected; the keypad's
// decimal key types a point into it.
TEST_F(FilterSelection, AValueThatIsNoNumberIsRefusedAndPutRight)
{
    const int result = Run([this](QDialog& dialog, CEditGridWnd&, CEditGridWnd&, CEditGridWnd& conditions) {
        Condition(conditions, 1, IDS_RADIUS, "<", "", "");
        conditions.SetCurrentCell(1, 3);
        // A comma typed without the keypad is stored as it is.
        TypeIntoCell(conditions, QStringLiteral("5,5"));
        EXPECT_EQ(conditions.GetValue(1, 3), QStringLiteral("5,5"));
        conditions.SetCurrentCell(1, 1);
        // The value is checked only when the dialog ends, even though focus has already left the
        // cell.
        Click(dialog, QStringLiteral("1"));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDP_PARSE_REAL});
        EXPECT_EQ(conditions.GetCurrentCell(), std::make_pair(1, 3));
        auto* editor = qobject_cast<QLineEdit*>(conditions.indexWidget(conditions.currentIndex()));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->selectedText(), QStringLiteral("5,5"));
        // Escape closes the editor and keeps the stored text.
        QTest::keyClick(editor, Qt::Key_Escape);

        // With the keypad modifier, the same comma key types a point, so the cell reads 5.5.
        TypeIntoCell(conditions, QStringLiteral("5,5"), Qt::KeypadModifier);
        EXPECT_EQ(conditions.GetValue(1, 3), QStringLiteral("5.5"));
        Click(dialog, QStringLiteral("1"));
    });
    EXPECT_EQ(result, CFilterSelectionDlg::FILTER_CLOSED);
    // Only the earlier refusal was recorded; the second OK raised no message.
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDP_PARSE_REAL});
    ASSERT_EQ(m_dialog.m_conditions.size(), 1u);
    EXPECT_EQ(m_dialog.m_conditions[0].value, 5.5);
}

TEST_F(FilterSelection, AnglesKeepTheirDegreesInAnExpressionUnderAnInchDisplay)
{
    UnitSettings settings = CurrentUnitSettings();
    settings.lengthUnit = UNIT_DECIMAL_INCH;
    ApplyUnitSettings(settings);
    Run([this](QDialog& dialog, CEditGridWnd&, CEditGridWnd&, CEditGridWnd& conditions) {
        Condition(conditions, 1, IDS_INCLINED_ANGLE, "=", "45", "");
        conditions.SetCurrentCell(1, 3);
        // The expression is worked out on the shown 45 and gives 46, with no inch conversion,
        // because the property is an angle.
        EXPECT_TRUE(conditions.ApplyExpressionText(true, QStringLiteral("$X + 1")));
        EXPECT_EQ(conditions.GetValue(1, 3), QStringLiteral("46"));
        // Only the value column takes expressions.
        conditions.SetCurrentCell(1, 1);
        // The property column refuses expressions: the call returns false and the refusal message
        // is recorded.
        EXPECT_FALSE(conditions.ApplyExpressionText(false, QStringLiteral("$0")));
        EXPECT_EQ(m_messages.Ids(), (std::vector<int>{IDS_EXPRESSION_COLUMNS_REFUSED}));
        dialog.reject();
    });
}

TEST(FilterSelectionWithoutJob, OffersNoLayers)
{
    TempInstallation install;
    // Without a document, the dialog lists no layers but still offers all four entity types.
    CFilterSelectionDlg dialog(nullptr);
    dialog.show();
    EXPECT_EQ(Child<CEditGridWnd>(dialog, QStringLiteral("458")).GetRowCount(), 0);
    EXPECT_EQ(Child<CEditGridWnd>(dialog, QStringLiteral("459")).GetRowCount(), 4);
}

} // namespace

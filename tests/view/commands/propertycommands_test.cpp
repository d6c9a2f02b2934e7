/*
 * Exercises the Properties and Filter commands on four lines with different lengths, attributes
 * and layers, answering each modal dialog through a WhenModalShows handler registered just before
 * Run. The Properties tests check that attribute edits reach only selected entities on unlocked
 * layers, as one undo step. They also check that refused or unchanged runs leave no undo step and
 * no modified flag. The Filter tests check that entities are added to or removed from the
 * selection by length, layer visibility and type, without an undo step.
 */
#include "selectiontest.h"

#include "gridinput.h"
#include "platform/resources.h"
#include "resources/stringids.h"
#include "support/modaldriver.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTimer>

namespace {

// These are attribute slots for SetAttributeValue and GetAttributeValue; the tests read slot 0
// back through Pressure to see what the Properties grid wrote.
constexpr int PRESSURE_ATTRIBUTE = 0;
constexpr int SPEED_ATTRIBUTE = 1;

// Three lines on the current layer, of lengths 100, 300 and 50, each with its own CNC
// attributes, and a line of length 500 on the user layer "Mark".
class PropertyCommandsTest : public SelectionTest {
protected:
    // m_onMark is the only entity on Mark, so locking or hiding that layer affects it alone; its
    // pressure is never set and reads back empty.
    PropertyCommandsTest()
    {
        m_short = AddLine({0, 0}, {100, 0});
        m_short->GetProp().SetAttributeValue(PRESSURE_ATTRIBUTE, QStringLiteral("12"));
        m_long = AddLine({0, 50}, {300, 50});
        m_long->GetProp().SetAttributeValue(PRESSURE_ATTRIBUTE, QStringLiteral("5"));
        m_long->GetProp().SetAttributeValue(SPEED_ATTRIBUTE, QStringLiteral("300"));
        m_shortest = AddLine({0, 100}, {50, 100});
        m_shortest->GetProp().SetAttributeValue(PRESSURE_ATTRIBUTE, QStringLiteral("7"));
        Doc().AddLayer(std::make_unique<CLayer>(QStringLiteral("Mark"), QString(), 0, 0, 1, 0, false));
        m_markLayer = Doc().GetLayer(Doc().FindLayer(QStringLiteral("Mark")));
        m_markLayer->AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 200), CPoint2D(500, 200)));
        m_onMark = m_markLayer->GetEntity(0);
    }

    void Select(std::initializer_list<CEntity*> entities)
    {
        for (CEntity* entity : entities)
            entity->Select(true, View().GetViewTag());
    }
    // Copies the view's selected entities in the order GetSelectedEntities yields them; the tests
    // expect the current layer's lines first, then Mark's.
    std::vector<CEntity*> SelectedEntities()
    {
        EntityPtrArray selected;
        Doc().GetSelectedEntities(View().GetViewTag(), &selected);
        return {selected.begin(), selected.end()};
    }
    static QString Pressure(const CEntity* entity) { return entity->GetProp().GetAttributeValue(PRESSURE_ATTRIBUTE); }

    // Runs Properties; action runs in the dialog with its attribute grid.
    bool RunProperties(std::function<void(QDialog&, CEditGridWnd&)> action)
    {
        WhenModalShows(QStringLiteral("466"), [action](QDialog& dialog) {
            action(dialog, Child<CEditGridWnd>(dialog, QStringLiteral("465")));
        });
        return Run(ID_MODIFY_PROPERTIES);
    }
    // Runs Filter; action runs in the dialog with its type and condition grids.
    bool RunFilter(std::function<void(QDialog&, CEditGridWnd& types, CEditGridWnd& conditions)> action)
    {
        WhenModalShows(QStringLiteral("23344"), [action](QDialog& dialog) {
            action(dialog, Child<CEditGridWnd>(dialog, QStringLiteral("459")),
                   Child<CEditGridWnd>(dialog, QStringLiteral("460")));
        });
        return Run(ID_MODIFY_FILTER);
    }
    // Filter with the single condition "Length > 80", ended with that button.
    bool FilterLongerThan80(const char* button)
    {
        return RunFilter([button](QDialog& dialog, CEditGridWnd&, CEditGridWnd& conditions) {
            conditions.SetValue(1, 1, LoadString(IDS_LENGTH));
            conditions.SetValue(1, 2, QStringLiteral(">"));
            conditions.SetValue(1, 3, QStringLiteral("80"));
            ::Click(dialog, QString::fromLatin1(button));
        });
    }

    CEntity* m_short;
    CEntity* m_long;
    CEntity* m_shortest;
    CLayer* m_markLayer;
    CEntity* m_onMark;
};

TEST_F(PropertyCommandsTest, PropertiesNeedsASelectionAndFilterIsAlwaysThere)
{
    EXPECT_FALSE(IsEnabled(ID_MODIFY_PROPERTIES));
    EXPECT_TRUE(IsEnabled(ID_MODIFY_FILTER));
    Select({m_long});
    EXPECT_TRUE(IsEnabled(ID_MODIFY_PROPERTIES));
    EXPECT_TRUE(IsEnabled(ID_MODIFY_FILTER));
}

TEST_F(PropertyCommandsTest, PropertiesWritesTheEditedAttributeToTheSelectionAsOneUndoStep)
{
    // Column 3 of the grid's first row is set to 20 for both selected lines, and the unselected
    // shortest line must keep 7.
    Select({m_short, m_long});
    const QByteArray before = JobBytes();
    EXPECT_TRUE(RunProperties([](QDialog& dialog, CEditGridWnd& grid) {
        TypeInCell(grid, 1, 3, QStringLiteral("20"));
        ::Click(dialog, QStringLiteral("1"));
    }));
    EXPECT_EQ(Pressure(m_short), QStringLiteral("20"));
    EXPECT_EQ(Pressure(m_long), QStringLiteral("20"));
    EXPECT_EQ(Pressure(m_shortest), QStringLiteral("7"));
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Selected(), 0);

    // With the old pressures back the job is the one before: nothing else changed.
    m_short->GetProp().SetAttributeValue(PRESSURE_ATTRIBUTE, QStringLiteral("12"));
    m_long->GetProp().SetAttributeValue(PRESSURE_ATTRIBUTE, QStringLiteral("5"));
    EXPECT_EQ(JobBytes(), before);
    // The new values are put back so that Undo starts from the command's result.
    m_short->GetProp().SetAttributeValue(PRESSURE_ATTRIBUTE, QStringLiteral("20"));
    m_long->GetProp().SetAttributeValue(PRESSURE_ATTRIBUTE, QStringLiteral("20"));

    // One Undo returns the whole job to its earlier bytes, so the edits to both lines formed a
    // single step.
    ASSERT_TRUE(Doc().GetUndoManager().Undo());
    EXPECT_EQ(JobBytes(), before);
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
}

// A locked layer keeps its entities' properties, as it keeps their shape: the dialog edits
// the others, and with nothing else selected the command does not start.
TEST_F(PropertyCommandsTest, PropertiesLeavesTheEntitiesOfALockedLayerAlone)
{
    m_markLayer->SetLocked(true);
    Select({m_short, m_onMark});
    EXPECT_TRUE(RunProperties([](QDialog& dialog, CEditGridWnd& grid) {
        TypeInCell(grid, 1, 3, QStringLiteral("20"));
        ::Click(dialog, QStringLiteral("1"));
    }));
    EXPECT_EQ(Pressure(m_short), QStringLiteral("20"));
    EXPECT_EQ(Pressure(m_onMark), QString());
    EXPECT_EQ(Selected(), 0);

    // The history is cleared so the final CanUndo check sees only the second run, whose selection
    // holds nothing but the locked entity.
    Doc().GetUndoManager().Clear();
    Select({m_onMark});
    bool shown = false;
    // A zero timer records and closes any modal dialog that opens. The processEvents call after
    // Run flushes the timer if it has not fired, so shown stays false only if no dialog appeared.
    QTimer::singleShot(0, [&shown] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            shown = true;
            dialog->close();
        }
    });
    EXPECT_TRUE(Run(ID_MODIFY_PROPERTIES));
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
}

// No command puts entities on a locked layer: choosing one refuses OK with a message and
// keeps the dialog open, and Cancel then leaves the job as it was, without an undo step and
// not marked changed.
TEST_F(PropertyCommandsTest, PropertiesRefusesToMoveTheSelectionToALockedLayer)
{
    m_markLayer->SetLocked(true);
    Select({m_short, m_long});
    // The undo history and modified flag are reset so the checks after the run see only what this
    // command did.
    Doc().GetUndoManager().Clear();
    Doc().SetModifiedFlag(false);
    const QByteArray before = JobBytes();
    bool refused = false;
    EXPECT_TRUE(RunProperties([&refused](QDialog& dialog, CEditGridWnd& grid) {
        TypeInCell(grid, 1, 3, QStringLiteral("99"));
        auto& layers = Child<QComboBox>(dialog, QStringLiteral("464"));
        // Choosing Mark asks to move the selection there. If the dialog is still visible after
        // button 1, OK was refused, and button 2 then cancels.
        layers.setCurrentIndex(layers.findText(QStringLiteral("Mark")));
        ::Click(dialog, QStringLiteral("1"));
        refused = dialog.isVisible();
        ::Click(dialog, QStringLiteral("2"));
    }));
    EXPECT_TRUE(refused);
    ASSERT_EQ(m_messages.Ids(), std::vector<int>{IDS_LAYER_LOCKED_FOR_MOVE});
    // The message names the locked layer in quotes.
    EXPECT_TRUE(m_messages.Messages().front().text.contains(QStringLiteral("\"Mark\"")));
    EXPECT_EQ(JobBytes(), before);
    EXPECT_EQ(m_short->GetLayer(), View().GetCurrentLayer());
    EXPECT_EQ(Pressure(m_short), QStringLiteral("12"));
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
    EXPECT_FALSE(Doc().IsModified());
}

// Cancel, or OK with every value as it was, changes nothing: no undo step, and the job is
// not marked changed.
TEST_F(PropertyCommandsTest, PropertiesThatChangeNothingLeaveNoTrace)
{
    // Button 2 cancels after a new value is typed, and button 1 accepts with every value as it
    // was; SCOPED_TRACE labels each failure with its button.
    for (const char* button : {"2", "1"}) {
        SCOPED_TRACE(button);
        Select({m_short, m_long});
        Doc().GetUndoManager().Clear();
        Doc().SetModifiedFlag(false);
        const QByteArray before = JobBytes();
        const bool cancel = QString::fromLatin1(button) == QStringLiteral("2");
        EXPECT_TRUE(RunProperties([button, cancel](QDialog& dialog, CEditGridWnd& grid) {
            if (cancel)
                TypeInCell(grid, 1, 3, QStringLiteral("99"));
            ::Click(dialog, QString::fromLatin1(button));
        }));
        EXPECT_EQ(JobBytes(), before);
        EXPECT_EQ(Pressure(m_short), QStringLiteral("12"));
        EXPECT_EQ(Selected(), 0);
        EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
        EXPECT_FALSE(Doc().IsModified());
    }
}

TEST_F(PropertyCommandsTest, FilterAddSelectsTheMatchingEntitiesBesideTheSelection)
{
    // The shortest line is under 80 long and stays selected, while Add selects the three longer
    // lines, including m_onMark.
    Select({m_shortest});
    EXPECT_TRUE(FilterLongerThan80("461"));
    EXPECT_EQ(SelectedEntities(), (std::vector<CEntity*>{m_short, m_long, m_shortest, m_onMark}));
    // Changing only the selection leaves nothing to undo.
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
}

// The layer grid shows names trimmed; the filter still finds the layer of each row.
TEST_F(PropertyCommandsTest, FilterFindsALayerWhoseNameHasBlanksAroundIt)
{
    // The layer is looked up by its untrimmed name, and the filter must still select its 400 long
    // line.
    Doc().AddLayer(std::make_unique<CLayer>(QStringLiteral(" Edge "), QString(), 0, 0, 1, 0, false));
    CLayer* edge = Doc().GetLayer(Doc().FindLayer(QStringLiteral(" Edge ")));
    edge->AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 300), CPoint2D(400, 300)));
    EXPECT_TRUE(FilterLongerThan80("461"));
    EXPECT_TRUE(edge->GetEntity(0)->IsSelected());
}

TEST_F(PropertyCommandsTest, FilterRemoveDeselectsTheMatchingEntities)
{
    Select({m_short, m_long, m_shortest});
    EXPECT_TRUE(FilterLongerThan80("462"));
    EXPECT_EQ(SelectedEntities(), (std::vector<CEntity*>{m_shortest}));
}

TEST_F(PropertyCommandsTest, FilterCloseAndEscapeLeaveTheSelectionAlone)
{
    Select({m_shortest});
    // Button 1 closes without applying. The second run ends with Escape, sent after focusing the
    // dialog so the key reaches it.
    EXPECT_TRUE(FilterLongerThan80("1"));
    EXPECT_EQ(SelectedEntities(), (std::vector<CEntity*>{m_shortest}));
    EXPECT_TRUE(RunFilter([](QDialog& dialog, CEditGridWnd&, CEditGridWnd&) {
        dialog.setFocus();
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }));
    EXPECT_EQ(SelectedEntities(), (std::vector<CEntity*>{m_shortest}));
}

TEST_F(PropertyCommandsTest, FilterLeavesOutHiddenLayersAndUncheckedTypes)
{
    m_markLayer->SetVisible(false);
    // With Mark hidden, its 500 long line is skipped although it matches.
    EXPECT_TRUE(FilterLongerThan80("461"));
    EXPECT_EQ(SelectedEntities(), (std::vector<CEntity*>{m_short, m_long}));

    View().DeselectAll();
    m_markLayer->SetVisible(true);
    EXPECT_TRUE(RunFilter([](QDialog& dialog, CEditGridWnd& types, CEditGridWnd&) {
        ASSERT_EQ(types.GetValue(1, 1), LoadString(IDS_LINE));
        // Row 1 of the types grid is Line, and clicking its column 2 unchecks it; since the job
        // holds only lines, Add selects nothing.
        ClickCell(types, 1, 2);
        ::Click(dialog, QStringLiteral("461"));
    }));
    EXPECT_EQ(Selected(), 0);
}

} // namespace

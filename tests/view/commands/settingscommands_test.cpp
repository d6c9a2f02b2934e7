/*
 * Runs the view's settings commands by looking each up in the view's command table and calling its
 * handler, as the menu does. Dialogs block inside the handler, so each test registers a
 * WhenModalShows callback first; the callback picks combo entries with keys and clicks buttons by
 * object name. Unit settings are reset around every test so a chosen unit cannot carry over into
 * the next.
 */
#include "entities/enttext.h"
#include "foundation/units.h"
#include "resources/commandids.h"
#include "support/modaldriver.h"
#include "viewtest.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// The view's settings commands, run as the menu runs them.
class SettingsCommands : public ViewTest {
protected:
    void SetUp() override { ResetUnitSettings(); }
    void TearDown() override { ResetUnitSettings(); }

    // A missing entry fails with the id in the message; ASSERT_NE returns only from this helper,
    // so the calling test goes on.
    void Execute(int id)
    {
        const CCommandTarget::Entry* entry = View().FindEntry(id);
        ASSERT_NE(entry, nullptr) << id;
        entry->handler();
    }
    // Takes what Doc().AddLayer returns, less one, as the new layer's index.
    int AddLayer(const QString& name)
    {
        return Doc().AddLayer(std::make_unique<CLayer>(name, QString(), 0, 0, 0, 0, false)) - 1;
    }
    // Runs Edit Layers, deleting the layer of that name.
    void DeleteLayer(const QString& name)
    {
        // Registered before the command runs, since the dialog opens modally inside Execute and
        // only this callback closes it.
        WhenModalShows(QStringLiteral("260"), [name](QDialog& dialog) {
            auto& layers = Child<QComboBox>(dialog, QStringLiteral("188"));
            layers.setFocus();
            ChooseWithKeys(layers, layers.findText(name));
            Click(dialog, QStringLiteral("184"));
            Click(dialog, QStringLiteral("1"));
        });
        Execute(ID_SETTINGS_EDIT_LAYERS);
    }
};

// The lock made through the dialog marks the job modified, and a single Undo takes it back.
TEST_F(SettingsCommands, EditLayersChangesTheJobsLayersAsOneUndoStep)
{
    WhenModalShows(QStringLiteral("260"), [](QDialog& dialog) {
        auto& layers = Child<QComboBox>(dialog, QStringLiteral("188"));
        layers.setFocus();
        ChooseWithKeys(layers, layers.findText(QStringLiteral("Part")));
        Click(dialog, QStringLiteral("187"));
        Click(dialog, QStringLiteral("1"));
    });
    Execute(ID_SETTINGS_EDIT_LAYERS);
    EXPECT_TRUE(Doc().GetLayer(Doc().GetPartLayerIndex())->IsLocked());
    EXPECT_TRUE(Doc().IsModified());
    ASSERT_TRUE(View().FindEntry(ID_EDIT_UNDO) != nullptr);
    Execute(ID_EDIT_UNDO);
    EXPECT_FALSE(Doc().GetLayer(Doc().GetPartLayerIndex())->IsLocked());
}

TEST_F(SettingsCommands, DeletingTheCurrentLayerMakesPartCurrent)
{
    const int holes = AddLayer(QStringLiteral("Holes"));
    View().SetCurrentLayerIndex(holes);
    DeleteLayer(QStringLiteral("Holes"));
    // One layer added and one deleted: the count is back at four.
    EXPECT_EQ(Doc().GetLayerCount(), 4);
    EXPECT_EQ(View().GetCurrentLayerIndex(), Doc().GetPartLayerIndex());
    EXPECT_EQ(View().GetCurrentLayer()->GetName(), PART_LAYER_NAME);
}

TEST_F(SettingsCommands, TheCurrentLayerStaysCurrentWhenALayerBeforeItGoes)
{
    AddLayer(QStringLiteral("Holes"));
    const int marks = AddLayer(QStringLiteral("Marks"));
    View().SetCurrentLayerIndex(marks);
    DeleteLayer(QStringLiteral("Holes"));
    // Holes lay before Marks, so removing it shifts Marks down by one, and the current index
    // follows it.
    EXPECT_EQ(View().GetCurrentLayerIndex(), marks - 1);
    EXPECT_EQ(View().GetCurrentLayer()->GetName(), QStringLiteral("Marks"));
}

// Closing with "2" leaves the unit as it was, while closing with "1" applies it; the unit lives
// outside the job, so the job is not marked modified.
TEST_F(SettingsCommands, UnitSettingRunsTheSelectUnitDialog)
{
    WhenModalShows(QStringLiteral("261"), [](QDialog& dialog) {
        auto& units = Child<QComboBox>(dialog, QStringLiteral("248"));
        units.setFocus();
        ChooseWithKeys(units, UNIT_DECIMAL_INCH);
        Click(dialog, QStringLiteral("2"));
    });
    Execute(ID_SETTINGS_UNIT_SETTING);
    EXPECT_NE(CurrentUnitSettings().lengthUnit, UNIT_DECIMAL_INCH);

    WhenModalShows(QStringLiteral("261"), [](QDialog& dialog) {
        auto& units = Child<QComboBox>(dialog, QStringLiteral("248"));
        units.setFocus();
        ChooseWithKeys(units, UNIT_DECIMAL_INCH);
        Click(dialog, QStringLiteral("1"));
    });
    Execute(ID_SETTINGS_UNIT_SETTING);
    EXPECT_EQ(CurrentUnitSettings().lengthUnit, UNIT_DECIMAL_INCH);
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(SettingsCommands, TextsAreEditedWithTheLabelDialog)
{
    CEntText text(CPoint2D(10, 20), QStringLiteral("A"));
    WhenModalShows(QStringLiteral("130"), [](QDialog& dialog) {
        TypeInto(*Child<QComboBox>(dialog, QStringLiteral("391")).lineEdit(), QStringLiteral("B"));
        Click(dialog, QStringLiteral("1"));
    });
    // Edit opens the dialog itself, without a view, and the text typed into the combo's line edit
    // becomes the entity's text.
    EXPECT_TRUE(text.Edit());
    EXPECT_EQ(text.GetText(), QStringLiteral("B"));
}

} // namespace

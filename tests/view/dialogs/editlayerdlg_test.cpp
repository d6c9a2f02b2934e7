/*
 * Drives the Edit Layer dialog over the layers of a CKestrovaDoc and checks what reaches the
 * document. Each test adds any extra layers, then Run registers an action for the dialog and calls
 * EditLayers. EditLayers opens CEditLayerDlg modally on the document's layer list and reports
 * whether the layers changed, and undo steps and the modified mark come from that call. The action
 * picks layers and values with the keyboard and mouse, as a user would. The tests check which
 * edits are kept when another layer is chosen, when the dialog is closed and when Esc is pressed,
 * and how adding and deleting layers are done or refused.
 */
#include "document/kestrovadoc.h"
#include "entities/entline.h"
#include "resources/stringids.h"
#include "support/fixtures.h"
#include "support/modaldriver.h"
#include "view/dialogs/editlayerdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {

constexpr int BLUE = 0xFF0000; // RGB(0, 0, 255), the third colour of the list
constexpr int RED = 0x0000FF;  // RGB(255, 0, 0), the colour of "Part"

QComboBox& Layers(QDialog& dialog) { return Child<QComboBox>(dialog, QStringLiteral("188")); }

QStringList ItemTexts(QComboBox& combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts.append(combo.itemText(i));
    return texts;
}

// Chooses a combo item with the keyboard.
void ChooseItem(QDialog& dialog, const QString& id, int item)
{
    auto& combo = Child<QComboBox>(dialog, id);
    // Focus goes to the combo first, so that the key presses reach it.
    combo.setFocus();
    ChooseWithKeys(combo, item);
}

// Chooses the first layer item of that text.
void ChooseLayer(QDialog& dialog, const QString& name)
{
    const int item = Layers(dialog).findText(name);
    // A fatal assertion in a void helper ends only the helper on failure, and the calling action
    // then carries on.
    ASSERT_GE(item, 0) << name.toStdString();
    ChooseItem(dialog, QStringLiteral("188"), item);
}

void PressEsc(QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }

// The Edit Layer dialog on the layers of a new job: "__Picture", "__Vector",
// "__TempLayer" (internal) and "Part".
class EditLayer : public ::testing::Test {
protected:
    // Runs the dialog on the job's layers as the Edit Layers command does; the action
    // drives it. Answers whether the job's layers changed.
    bool Run(std::function<void(QDialog&)> action)
    {
        // Registered before EditLayers, since the exec inside it blocks until the action closes
        // the dialog.
        WhenModalShows(QStringLiteral("260"), std::move(action));
        // The dialog edits the list that EditLayers hands it, and EditLayers' own answer is what
        // Run returns.
        return m_doc.EditLayers([](LayerList& layers) {
            CEditLayerDlg dialog(layers);
            dialog.exec();
        });
    }
    // Adds a layer after "Part", with one line on it when filled.
    CLayer& AddLayer(const QString& name, bool filled = false)
    {
        auto layer = std::make_unique<CLayer>(name, QString(), 0, 0, 0, 0, false);
        // The one line added when filled makes the layer non-empty, which Delete refuses.
        if (filled)
            layer->AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(10, 0)));
        // Takes the reference before the move empties the unique_ptr; the layer object itself does
        // not move, and the document owns it from then on.
        CLayer& added = *layer;
        m_doc.AddLayer(std::move(layer));
        return added;
    }
    CLayer& Layer(const QString& name) { return *m_doc.GetLayer(m_doc.FindLayer(name)); }

    TempInstallation m_install;
    MessageRecorder m_messages;
    CKestrovaDoc m_doc;
};

TEST_F(EditLayer, ListsTheLayersThatAreNotInternalAndShowsTheFirst)
{
    // Names are listed trimmed, and a blank name is not listed at all, just like the internal
    // layer.
    AddLayer(QStringLiteral("  Holes "));
    AddLayer(QStringLiteral("   "));
    Run([](QDialog& dialog) {
        EXPECT_EQ(ItemTexts(Layers(dialog)), (QStringList{"__Picture", "__Vector", "Part", "Holes"}));
        EXPECT_EQ(Layers(dialog).currentText(), QStringLiteral("__Picture"));
        // The first layer's own values fill the fields when the dialog opens.
        EXPECT_EQ(Child<QLineEdit>(dialog, QStringLiteral("191")).text(), QStringLiteral("50"));
        EXPECT_EQ(Child<QLineEdit>(dialog, QStringLiteral("190")).text(), QStringLiteral("__Picture"));
        EXPECT_FALSE(Child<QCheckBox>(dialog, QStringLiteral("189")).isChecked());
        EXPECT_TRUE(Child<QCheckBox>(dialog, QStringLiteral("187")).isChecked());
        EXPECT_TRUE(Child<QWidget>(dialog, QStringLiteral("2")).isHidden());
        Click(dialog, QStringLiteral("1"));
    });
}

TEST_F(EditLayer, CloseStoresTheShownLayerAsOneUndoStep)
{
    // Every field of Part is changed before Close.
    const bool changed = Run([](QDialog& dialog) {
        ChooseLayer(dialog, QStringLiteral("Part"));
        ChooseItem(dialog, QStringLiteral("183"), 2);
        ChooseItem(dialog, QStringLiteral("186"), 3);
        ChooseItem(dialog, QStringLiteral("185"), 1);
        TypeInto(Child<QLineEdit>(dialog, QStringLiteral("191")), QStringLiteral("40"));
        TypeInto(Child<QLineEdit>(dialog, QStringLiteral("190")), QStringLiteral("Outline"));
        Click(dialog, QStringLiteral("192"));
        Click(dialog, QStringLiteral("187"));
        Click(dialog, QStringLiteral("1"));
    });
    EXPECT_TRUE(changed);
    const CLayer& part = Layer(PART_LAYER_NAME);
    EXPECT_EQ(part.GetProp().GetColor(), BLUE);
    EXPECT_EQ(part.GetProp().GetWidth(), 3);
    EXPECT_EQ(part.GetProp().GetStyle(), 1);
    EXPECT_EQ(part.GetTransparency(), 40);
    EXPECT_EQ(part.GetRemarks(), QStringLiteral("Outline"));
    EXPECT_FALSE(part.IsVisible());
    EXPECT_TRUE(part.IsPickable());
    EXPECT_TRUE(part.IsLocked());
    EXPECT_TRUE(m_doc.IsModified());

    // One undo brings back all of Part's old values and leaves nothing more to undo, so the whole
    // dialog made a single step.
    ASSERT_TRUE(m_doc.GetUndoManager().CanUndo());
    ASSERT_TRUE(m_doc.GetUndoManager().Undo());
    const CLayer& restored = Layer(PART_LAYER_NAME);
    EXPECT_EQ(restored.GetProp().GetColor(), RED);
    EXPECT_TRUE(restored.IsVisible());
    EXPECT_FALSE(restored.IsLocked());
    EXPECT_FALSE(m_doc.GetUndoManager().CanUndo());
}

TEST_F(EditLayer, NothingChangedLeavesNoUndoStepAndNoModifiedMark)
{
    // Both ways out are tried, Close and then Esc.
    for (const bool close : {true, false}) {
        const bool changed = Run([close](QDialog& dialog) {
            ChooseLayer(dialog, QStringLiteral("Part"));
            // Switching layers without any edit counts as no change.
            ChooseLayer(dialog, QStringLiteral("__Vector"));
            close ? Click(dialog, QStringLiteral("1")) : PressEsc(dialog);
        });
        EXPECT_FALSE(changed) << close;
    }
    EXPECT_FALSE(m_doc.GetUndoManager().CanUndo());
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(EditLayer, EscDropsOnlyTheValuesOfTheShownLayer)
{
    const bool changed = Run([](QDialog& dialog) {
        // Part's new colour is stored when another layer is chosen, while the edit to __Vector is
        // still only on screen when Esc drops it.
        ChooseLayer(dialog, QStringLiteral("Part"));
        ChooseItem(dialog, QStringLiteral("183"), 2);
        ChooseLayer(dialog, QStringLiteral("__Vector"));
        ChooseItem(dialog, QStringLiteral("183"), 2);
        PressEsc(dialog);
    });
    EXPECT_EQ(Layer(PART_LAYER_NAME).GetProp().GetColor(), BLUE);
    // __Vector keeps the colour it started with.
    EXPECT_EQ(Layer(VECTOR_LAYER_NAME).GetProp().GetColor(), 65535);
    // What was kept is a change like any other.
    EXPECT_TRUE(changed);
    EXPECT_TRUE(m_doc.GetUndoManager().CanUndo());
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(EditLayer, ValuesTheListsDoNotOfferAreKept)
{
    CLayer& odd = AddLayer(QStringLiteral("Odd"));
    // A colour, width and style that none of the lists holds.
    odd.SetProp(0x123456, 9, 7);
    Run([](QDialog& dialog) {
        ChooseLayer(dialog, QStringLiteral("Part"));
        ChooseLayer(dialog, QStringLiteral("Odd"));
        // No colour item matches, so the combo selects none, and Close must not write an item's
        // value over the layer's own.
        EXPECT_EQ(Child<QComboBox>(dialog, QStringLiteral("183")).currentIndex(), -1);
        Click(dialog, QStringLiteral("1"));
    });
    EXPECT_EQ(odd.GetProp().GetColor(), 0x123456);
    EXPECT_EQ(odd.GetProp().GetWidth(), 9);
    EXPECT_EQ(odd.GetProp().GetStyle(), 7);
}

TEST_F(EditLayer, EachItemReachesItsOwnLayerWhateverItsName)
{
    // Two layers that both show as A, so only their position in the list tells them apart.
    CLayer& padded = AddLayer(QStringLiteral(" A "));
    CLayer& plain = AddLayer(QStringLiteral("A"));
    Run([](QDialog& dialog) {
        EXPECT_EQ(ItemTexts(Layers(dialog)), (QStringList{"__Picture", "__Vector", "Part", "A", "A"}));
        // Item 3 is the padded layer and item 4 the plain one, and each is given a different
        // colour.
        ChooseItem(dialog, QStringLiteral("188"), 3);
        ChooseItem(dialog, QStringLiteral("183"), 2);
        ChooseItem(dialog, QStringLiteral("188"), 4);
        ChooseItem(dialog, QStringLiteral("183"), 5);
        Click(dialog, QStringLiteral("1"));
    });
    EXPECT_EQ(padded.GetProp().GetColor(), BLUE);
    EXPECT_EQ(plain.GetProp().GetColor(), 0x00FF00);
    // The first layer, shown when the dialog opened, is left as it was.
    EXPECT_EQ(Layer(PICTURE_LAYER_NAME).GetProp().GetColor(), 0);
    EXPECT_EQ(Layer(PICTURE_LAYER_NAME).GetTransparency(), 50);
}

TEST_F(EditLayer, AddNewAppendsAnUnlockedVisiblePickableLayer)
{
    const bool changed = Run([](QDialog& dialog) {
        ChooseLayer(dialog, QStringLiteral("Part"));
        ChooseItem(dialog, QStringLiteral("183"), 2);
        // This nested action handles the name dialog opened by Add New while the outer action is
        // still running.
        WhenModalShows(QStringLiteral("257"), [](QDialog& name) {
            EXPECT_EQ(name.windowTitle(), QStringLiteral("Get new layer name"));
            TypeInto(Child<QLineEdit>(name, QStringLiteral("202")), QStringLiteral("  Holes "));
            Click(name, QStringLiteral("1"));
        });
        Click(dialog, QStringLiteral("182"));
        // The typed name is trimmed, and the new layer becomes the shown one.
        EXPECT_EQ(Layers(dialog).currentText(), QStringLiteral("Holes"));
        EXPECT_TRUE(Child<QCheckBox>(dialog, QStringLiteral("192")).isChecked());
        EXPECT_TRUE(Child<QCheckBox>(dialog, QStringLiteral("189")).isChecked());
        EXPECT_FALSE(Child<QCheckBox>(dialog, QStringLiteral("187")).isChecked());
        Click(dialog, QStringLiteral("1"));
    });
    EXPECT_TRUE(changed);
    // The four layers of a new job plus the added one, which is appended at index 4.
    ASSERT_EQ(m_doc.GetLayerCount(), 5);
    const CLayer& added = *m_doc.GetLayer(4);
    EXPECT_EQ(added.GetName(), QStringLiteral("Holes"));
    EXPECT_FALSE(added.IsInternal());
    EXPECT_FALSE(added.IsLocked());
    EXPECT_TRUE(added.IsVisible());
    EXPECT_TRUE(added.IsPickable());
    EXPECT_EQ(added.GetRemarks(), QStringLiteral("Default Part Layer"));
    // Drawn in the colour "Part" starts with, not black on the black drawing area.
    EXPECT_EQ(added.GetProp().GetColor(), PART_LAYER_COLOR);
    EXPECT_NE(PART_LAYER_COLOR, 0);
    // The values shown before Add New were kept.
    EXPECT_EQ(Layer(PART_LAYER_NAME).GetProp().GetColor(), BLUE);
}

TEST_F(EditLayer, AddNewRefusesANameInUse)
{
    // The names tried are one that matches Part after trimming and ignoring case, an internal
    // layer's name, and a blank name.
    for (const QString& name : {QStringLiteral(" part"), QStringLiteral("__TempLayer"), QStringLiteral("  ")}) {
        Run([name](QDialog& dialog) {
            WhenModalShows(QStringLiteral("257"), [name](QDialog& nameDialog) {
                TypeInto(Child<QLineEdit>(nameDialog, QStringLiteral("202")), name);
                Click(nameDialog, QStringLiteral("1"));
            });
            Click(dialog, QStringLiteral("182"));
            // The three listed layers stay three.
            EXPECT_EQ(Layers(dialog).count(), 3);
            Click(dialog, QStringLiteral("1"));
        });
        EXPECT_EQ(m_doc.GetLayerCount(), 4) << name.toStdString();
    }
    // The blank name ends without a message.
    EXPECT_EQ(m_messages.Ids(), (std::vector<int>{IDS_LAYER_NAME_IN_USE, IDS_LAYER_NAME_IN_USE}));
}

TEST_F(EditLayer, DeleteRefusesTheStandardLayersAndLayersWithEntities)
{
    // The line makes Holes non-empty, and with it the job has five layers.
    AddLayer(QStringLiteral("Holes"), true);
    const struct {
        QString name;
        int message;
    } cases[] = {
        {PICTURE_LAYER_NAME, IDS_DEFAULT_LAYER_UNDELETABLE},
        {VECTOR_LAYER_NAME, IDS_DEFAULT_LAYER_UNDELETABLE},
        {PART_LAYER_NAME, IDS_PART_LAYER_UNDELETABLE},
        {QStringLiteral("Holes"), IDS_LAYER_NOT_EMPTY},
    };
    for (const auto& c : cases) {
        const QString& name = c.name;
        MessageRecorder messages;
        const bool changed = Run([&name](QDialog& dialog) {
            ChooseLayer(dialog, name);
            Click(dialog, QStringLiteral("184"));
            // The refused layer stays shown.
            EXPECT_EQ(Layers(dialog).currentText(), name);
            Click(dialog, QStringLiteral("1"));
        });
        EXPECT_EQ(messages.Ids(), std::vector<int>{c.message}) << name.toStdString();
        EXPECT_FALSE(changed);
        EXPECT_EQ(m_doc.GetLayerCount(), 5);
    }
}

TEST_F(EditLayer, AnEmptyLayerIsDeletedAndTheFirstLayerShows)
{
    AddLayer(QStringLiteral("Holes"));
    AddLayer(QStringLiteral("Spare"));
    const bool changed = Run([](QDialog& dialog) {
        ChooseLayer(dialog, QStringLiteral("Holes"));
        Click(dialog, QStringLiteral("184"));
        // Holes leaves the list, and the first layer is shown in its place.
        EXPECT_EQ(ItemTexts(Layers(dialog)), (QStringList{"__Picture", "__Vector", "Part", "Spare"}));
        EXPECT_EQ(Layers(dialog).currentText(), QStringLiteral("__Picture"));
        Click(dialog, QStringLiteral("1"));
    });
    EXPECT_TRUE(changed);
    EXPECT_TRUE(m_messages.Ids().empty());
    ASSERT_EQ(m_doc.GetLayerCount(), 5);
    EXPECT_EQ(m_doc.GetLayer(4)->GetName(), QStringLiteral("Spare"));
    // Part keeps its index, since only a layer after it was removed.
    EXPECT_EQ(m_doc.GetPartLayerIndex(), 3);
}

TEST_F(EditLayer, AnEmptyListShowsNoLayerAndStillAddsOne)
{
    // Run is bypassed here, and the dialog works straight on an empty list with no document.
    LayerList layers;
    CEditLayerDlg dialog(layers);
    WhenModalShows(QStringLiteral("260"), [](QDialog& shown) {
        EXPECT_EQ(Layers(shown).count(), 0);
        EXPECT_FALSE(Child<QWidget>(shown, QStringLiteral("183")).isEnabled());
        EXPECT_FALSE(Child<QWidget>(shown, QStringLiteral("184")).isEnabled());
        ChooseItem(shown, QStringLiteral("188"), 1);
        WhenModalShows(QStringLiteral("257"), [](QDialog& name) {
            TypeInto(Child<QLineEdit>(name, QStringLiteral("202")), QStringLiteral("Holes"));
            Click(name, QStringLiteral("1"));
        });
        Click(shown, QStringLiteral("182"));
        // Adding a layer enables Delete, and deleting that layer empties the list again.
        EXPECT_TRUE(Child<QWidget>(shown, QStringLiteral("184")).isEnabled());
        Click(shown, QStringLiteral("184"));
        EXPECT_EQ(Layers(shown).count(), 0);
        Click(shown, QStringLiteral("1"));
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(layers.empty());
    // With the list empty, no layer is shown and the index reads -1.
    EXPECT_EQ(dialog.GetShownLayer(), -1);
}

} // namespace

/*
 * Tests of the edit-properties dialog run modally on a list of entities from a small job. The
 * fixture builds the layers first, then one line on each of three of them, and Run builds the
 * dialog, registers a callback for when it shows, and blocks in exec. Each test drives the widgets
 * from inside that callback and checks the entities once exec returns. The first entity in the
 * list supplies what the layer list, the by-layer boxes, the colour and width lists and the
 * attribute grid show. The grid's columns are name, default flag and value. OK writes only what
 * was changed or chosen, and Cancel writes nothing.
 */
#include "document/kestrovadoc.h"
#include "entities/entline.h"
#include "entities/layer.h"
#include "foundation/controls/ownerdrawcombo.h"
#include "foundation/grids/editgridwnd.h"
#include "gridinput.h"
#include "platform/colorref.h"
#include "platform/resources.h"
#include "resources/stringids.h"
#include "support/fixtures.h"
#include "support/languagepack.h"
#include "support/modaldriver.h"
#include "view/dialogs/editpropertiesdlg.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

// These are attribute indices into an entity's property record. In the grid they appear as row 1
// (pressure) and row 2 (speed) unless a name is left out.
constexpr int PRESSURE = 0;
constexpr int SPEED = 1;

// A job with the user layers "Cut" (red, width 2) and "Mark", and three lines:
//   m_cut on "Cut", colour by layer, pressure 12, no speed;
//   m_mark on "Mark", blue, pressure 5, speed 300;
//   m_traced on the internal layer "Traced", which layer lists leave out.
class EditProperties : public ::testing::Test {
protected:
    // The layers must exist before AddLine runs, because AddLine finds its layer by name and
    // dereferences the result without checking it.
    EditProperties()
    {
        m_doc.AddLayer(std::make_unique<CLayer>(QStringLiteral("Cut"), QString(), 0, int(RGB(255, 0, 0)), 2, 0, false));
        m_doc.AddLayer(std::make_unique<CLayer>(QStringLiteral("Mark"), QString(), 0, 0, 1, 0, false));
        // The final true is the only argument that sets "Traced" apart from "Mark", and it is what
        // keeps that layer out of the dialog's list.
        m_doc.AddLayer(std::make_unique<CLayer>(QStringLiteral("Traced"), QString(), 0, 0, 1, 0, true));
        m_cut = AddLine(QStringLiteral("Cut"));
        m_cut->GetProp().SetAttributeValue(PRESSURE, QStringLiteral("12"));
        m_mark = AddLine(QStringLiteral("Mark"));
        // Only m_mark gets a colour of its own; m_cut keeps -1, which the dialog shows as colour
        // by layer.
        m_mark->GetProp().Set(int(RGB(0, 0, 255)), 3, 1);
        m_mark->GetProp().SetAttributeValue(PRESSURE, QStringLiteral("5"));
        m_mark->GetProp().SetAttributeValue(SPEED, QStringLiteral("300"));
        m_traced = AddLine(QStringLiteral("Traced"));
    }

    // Returns the entity just appended, which sits at index count - 1, as a non-owning pointer;
    // the layer keeps ownership.
    CEntity* AddLine(const QString& layerName)
    {
        CLayer* layer = Layer(layerName);
        layer->AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(10, 0)));
        return layer->GetEntity(layer->GetCount() - 1);
    }
    // Exact, case-sensitive comparison, so " Edge " and "Edge" are different layers. The first
    // match wins, and nullptr comes back when no layer has the name.
    CLayer* Layer(const QString& name) const
    {
        for (const auto& layer : m_doc.GetLayers()) {
            if (layer->GetName() == name)
                return layer.get();
        }
        return nullptr;
    }

    // Runs the dialog on the entities; action runs in it.
    int Run(const EntityPtrArray& selected, std::function<void(QDialog&, CEditGridWnd&)> action)
    {
        // The callback must be registered before exec, because exec blocks until the dialog ends.
        // The value exec returns tells OK (Accepted) from Cancel (Rejected).
        CEditPropertiesDlg dialog(selected, m_doc);
        // action is captured by value, so the callback keeps its own copy while the dialog runs.
        WhenModalShows(QStringLiteral("466"), [action](QDialog& shown) {
            action(shown, Child<CEditGridWnd>(shown, QStringLiteral("465")));
        });
        return dialog.exec();
    }

    TempInstallation m_install;
    MessageRecorder m_messages;
    CKestrovaDoc m_doc;
    CEntity* m_cut = nullptr;
    CEntity* m_mark = nullptr;
    CEntity* m_traced = nullptr;
};

TEST_F(EditProperties, ShowsTheFirstEntityDeselected)
{
    // m_cut starts selected so the test can show that the dialog clears the mark while it is open
    // and that Cancel does not restore it.
    m_cut->Select(true, 0);
    Run({m_cut, m_mark}, [this](QDialog& dialog, CEditGridWnd& grid) {
        EXPECT_FALSE(m_cut->IsSelected());
        EXPECT_EQ(Child<QComboBox>(dialog, QStringLiteral("464")).currentText(), QStringLiteral("Cut"));
        EXPECT_TRUE(Child<QCheckBox>(dialog, QStringLiteral("455")).isChecked());
        auto& color = Child<CColorCombo>(dialog, QStringLiteral("452"));
        EXPECT_FALSE(color.isEnabled());
        // The colour list is disabled because m_cut's colour is by layer, so it shows the red of
        // the "Cut" layer.
        EXPECT_EQ(color.SelectedData(), std::optional<quint32>(RGB(255, 0, 0))); // the layer's
        // The width of 2 also comes from the layer; the thickness box is checked, as the test
        // asserts just below.
        EXPECT_EQ(Child<CPenWidthCombo>(dialog, QStringLiteral("453")).SelectedData(), std::optional<quint32>(2));
        ASSERT_EQ(grid.GetRowCount(), 2);
        EXPECT_EQ(grid.GetValue(1, 1), LoadString(IDS_PRESSURE));
        // A "0" in the default column means the entity has a value of its own: m_cut's pressure is
        // 12.
        EXPECT_EQ(grid.GetValue(1, 2), QStringLiteral("0"));
        EXPECT_EQ(grid.GetValue(1, 3), QStringLiteral("12"));
        // m_cut has no speed, so row 2 shows default "1", and the value cell beside it is locked.
        EXPECT_EQ(grid.GetValue(2, 2), QStringLiteral("1"));
        EXPECT_TRUE(grid.Model().GetStyle(2, 3).IsReadOnly());
        // The name column can never be edited.
        EXPECT_TRUE(grid.Model().GetStyle(1, 1).IsReadOnly());

        // Unchecking a by-layer box frees its list at once.
        auto& thickness = Child<CPenWidthCombo>(dialog, QStringLiteral("453"));
        EXPECT_FALSE(thickness.isEnabled());
        // The list is enabled straight away, without waiting for OK.
        QTest::mouseClick(&Child<QCheckBox>(dialog, QStringLiteral("456")), Qt::LeftButton);
        EXPECT_TRUE(thickness.isEnabled());
        // Cancel.
        Click(dialog, QStringLiteral("2"));
    });
    EXPECT_FALSE(m_cut->IsSelected());
}

TEST_F(EditProperties, OkWithoutChangesLeavesTheOtherEntitiesAttributes)
{
    // OK is pressed without touching any widget.
    ASSERT_EQ(Run({m_cut, m_mark}, [](QDialog& dialog, CEditGridWnd&) { Click(dialog, QStringLiteral("1")); }),
              QDialog::Accepted);
    // m_mark keeps 5 even though the grid showed m_cut's 12, because rows that were not edited are
    // not written.
    EXPECT_EQ(m_mark->GetProp().GetAttributeValue(PRESSURE), QStringLiteral("5"));
    EXPECT_EQ(m_mark->GetProp().GetAttributeValue(SPEED), QStringLiteral("300"));
    // Layer, colour, thickness and style the user left alone stay each entity's own.
    EXPECT_EQ(m_mark->GetLayer(), Layer(QStringLiteral("Mark")));
    EXPECT_EQ(m_cut->GetLayer(), Layer(QStringLiteral("Cut")));
    EXPECT_EQ(m_mark->GetProp().GetColor(), int(RGB(0, 0, 255)));
    EXPECT_EQ(m_cut->GetProp().GetColor(), -1);
    // After OK the first entity comes back selected, although this test never selected it.
    EXPECT_TRUE(m_cut->IsSelected());
}

TEST_F(EditProperties, AChosenLayerAndColourGoToEverySelectedEntity)
{
    Run({m_cut, m_mark}, [](QDialog& dialog, CEditGridWnd&) {
        auto& layers = Child<QComboBox>(dialog, QStringLiteral("464"));
        // setCurrentIndex changes the shown item, and the test counts that as a layer choice.
        layers.setCurrentIndex(layers.findText(QStringLiteral("Mark")));
        // Turning colour by layer off is what enables the colour list for the next step.
        QTest::mouseClick(&Child<QCheckBox>(dialog, QStringLiteral("455")), Qt::LeftButton); // colour by layer off
        Child<CColorCombo>(dialog, QStringLiteral("452")).SelectByData(quint32(RGB(0, 255, 0)));
        Click(dialog, QStringLiteral("1"));
    });
    EXPECT_EQ(m_cut->GetLayer(), Layer(QStringLiteral("Mark")));
    EXPECT_EQ(m_mark->GetLayer(), Layer(QStringLiteral("Mark")));
    EXPECT_EQ(m_cut->GetProp().GetColor(), int(RGB(0, 255, 0)));
    EXPECT_EQ(m_mark->GetProp().GetColor(), int(RGB(0, 255, 0)));
    // The width was left alone: each keeps its own.
    EXPECT_EQ(m_cut->GetProp().GetWidth(), -1);
}

// Choosing the item a list already shows (the first entity's layer, its colour) is a
// choice too: every selected entity takes it.
TEST_F(EditProperties, ChoosingTheShownLayerOrColourGivesItToEveryEntity)
{
    // m_mark comes first here, so the lists open on "Mark" and blue.
    Run({m_mark, m_cut}, [](QDialog& dialog, CEditGridWnd&) {
        auto& layers = Child<QComboBox>(dialog, QStringLiteral("464"));
        ASSERT_EQ(layers.currentText(), QStringLiteral("Mark"));
        // Setting the same index again would change nothing, so activated is emitted by hand to
        // act as the user picking the item already shown.
        emit layers.activated(layers.currentIndex());
        auto& color = Child<CColorCombo>(dialog, QStringLiteral("452"));
        ASSERT_EQ(color.SelectedData(), std::optional<quint32>(RGB(0, 0, 255)));
        emit color.activated(color.currentIndex());
        Click(dialog, QStringLiteral("1"));
    });
    EXPECT_EQ(m_cut->GetLayer(), Layer(QStringLiteral("Mark")));
    // m_cut, which had colour by layer, now holds blue as a colour of its own.
    EXPECT_EQ(m_cut->GetProp().GetColor(), int(RGB(0, 0, 255)));
    // The thickness was not touched: each keeps its own.
    EXPECT_EQ(m_cut->GetProp().GetWidth(), -1);
}

// The list shows names trimmed; the layer chosen is the one of that row, blanks or not.
TEST_F(EditProperties, ALayerWhoseNameHasBlanksAroundItCanBeChosen)
{
    // A layer whose stored name has a blank on each side.
    m_doc.AddLayer(std::make_unique<CLayer>(QStringLiteral(" Edge "), QString(), 0, 0, 1, 0, false));
    CEntity* onEdge = AddLine(QStringLiteral(" Edge "));
    Run({onEdge, m_cut}, [](QDialog& dialog, CEditGridWnd&) {
        auto& layers = Child<QComboBox>(dialog, QStringLiteral("464"));
        // The list shows the name trimmed.
        EXPECT_EQ(layers.currentText(), QStringLiteral("Edge"));
        // Moving away to "Cut" and back makes "Edge" an actual choice. findText matches the
        // trimmed text shown in the list.
        layers.setCurrentIndex(layers.findText(QStringLiteral("Cut")));
        layers.setCurrentIndex(layers.findText(QStringLiteral("Edge")));
        Click(dialog, QStringLiteral("1"));
    });
    // The lookup uses the untrimmed name, so this proves the blanked layer was taken rather than
    // some other layer called "Edge".
    EXPECT_EQ(m_cut->GetLayer(), Layer(QStringLiteral(" Edge ")));
    EXPECT_EQ(onEdge->GetLayer(), Layer(QStringLiteral(" Edge ")));
}

TEST_F(EditProperties, AnEditedValueGoesToEverySelectedEntity)
{
    Run({m_cut, m_mark}, [](QDialog& dialog, CEditGridWnd& grid) {
        // Types 20 into the pressure value cell, row 1, column 3.
        TypeInCell(grid, 1, 3, QStringLiteral("20"));
        EXPECT_TRUE(dialog.isVisible()); // Return ends the cell's edit, not the dialog
        Click(dialog, QStringLiteral("1"));
    });
    EXPECT_EQ(m_cut->GetProp().GetAttributeValue(PRESSURE), QStringLiteral("20"));
    EXPECT_EQ(m_mark->GetProp().GetAttributeValue(PRESSURE), QStringLiteral("20"));
    // Speed was not edited, so m_mark keeps its 300.
    EXPECT_EQ(m_mark->GetProp().GetAttributeValue(SPEED), QStringLiteral("300"));
}

TEST_F(EditProperties, CheckingDefaultEmptiesAndLocksTheValue)
{
    Run({m_cut, m_mark}, [](QDialog& dialog, CEditGridWnd& grid) {
        // Checking the default box on pressure, which showed "0", clears the value and locks the
        // cell.
        ClickCell(grid, 1, 2);
        EXPECT_EQ(grid.GetValue(1, 3), QString());
        EXPECT_TRUE(grid.Model().GetStyle(1, 3).IsReadOnly());
        ClickCell(grid, 2, 2); // unchecking frees the cell, empty
        EXPECT_FALSE(grid.Model().GetStyle(2, 3).IsReadOnly());
        Click(dialog, QStringLiteral("1"));
    });
    for (CEntity* entity : {m_cut, m_mark})
        EXPECT_EQ(entity->GetProp().GetAttributeValue(PRESSURE), QString());
    // Row 2 was left unchecked with an empty value. That is still a change, so m_mark's 300 is
    // replaced by an empty value.
    EXPECT_EQ(m_mark->GetProp().GetAttributeValue(SPEED), QString());
}

TEST_F(EditProperties, RowsWriteTheAttributeTheyShowWhenNamesAreLeftOut)
{
    // A pack that gives the first attribute no name: the grid shows Speed alone.
    TestLanguagePack pack({{QStringLiteral("strings.json"), QByteArray("{\"445\": \"\"}")}});
    // The test is skipped, not failed, when the pack cannot be registered.
    if (!pack.IsRegistered())
        GTEST_SKIP() << "no resource compiler";
    Run({m_cut, m_mark}, [](QDialog& dialog, CEditGridWnd& grid) {
        // With the pressure name empty, that row is dropped and speed moves up to row 1.
        ASSERT_EQ(grid.GetRowCount(), 1);
        EXPECT_EQ(grid.GetValue(1, 1), LoadString(IDS_SPEED));
        ClickCell(grid, 1, 2); // uncheck Default
        TypeInCell(grid, 1, 3, QStringLiteral("250"));
        Click(dialog, QStringLiteral("1"));
    });
    // The value lands on speed, not on pressure, even though speed is now shown in the grid's
    // first row.
    EXPECT_EQ(m_mark->GetProp().GetAttributeValue(SPEED), QStringLiteral("250"));
    EXPECT_EQ(m_mark->GetProp().GetAttributeValue(PRESSURE), QStringLiteral("5"));
    EXPECT_EQ(m_cut->GetProp().GetAttributeValue(PRESSURE), QStringLiteral("12"));
}

TEST_F(EditProperties, ALayerNameNoLayerHasLeavesTheLayersAlone)
{
    // The internal layer is not in the list, so no layer is chosen.
    Run({m_traced, m_mark}, [](QDialog& dialog, CEditGridWnd&) {
        // An index of -1 means no layer is chosen, because the first entity's layer is not in the
        // list.
        EXPECT_EQ(Child<QComboBox>(dialog, QStringLiteral("464")).currentIndex(), -1);
        Click(dialog, QStringLiteral("1"));
    });
    EXPECT_EQ(m_traced->GetLayer(), Layer(QStringLiteral("Traced")));
    EXPECT_EQ(m_mark->GetLayer(), Layer(QStringLiteral("Mark")));
    // No entity was moved into the layer named by PICTURE_LAYER_NAME either.
    EXPECT_EQ(Layer(PICTURE_LAYER_NAME)->GetCount(), 0);
}

TEST_F(EditProperties, CancelChangesNothing)
{
    Run({m_mark, m_cut}, [](QDialog& dialog, CEditGridWnd& grid) {
        // The typed value and the unchecked colour box must both be dropped when the dialog is
        // cancelled.
        TypeInCell(grid, 1, 3, QStringLiteral("99"));
        QTest::mouseClick(&Child<QCheckBox>(dialog, QStringLiteral("455")), Qt::LeftButton);
        Click(dialog, QStringLiteral("2"));
    });
    EXPECT_EQ(m_mark->GetProp().GetAttributeValue(PRESSURE), QStringLiteral("5"));
    EXPECT_EQ(m_cut->GetProp().GetAttributeValue(PRESSURE), QStringLiteral("12"));
    EXPECT_EQ(m_cut->GetLayer(), Layer(QStringLiteral("Cut")));
    EXPECT_EQ(m_mark->GetProp().GetColor(), int(RGB(0, 0, 255)));
}

} // namespace

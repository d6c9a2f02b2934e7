/*
 * Exercises the input bar shown with the view: its six fields with their template labels, the OK
 * that hands their texts to the view, Esc in a field during a point request, the layer list, and
 * CInputBarPrompt. OK copies the field texts into the bar and the view and empties the fields. A
 * prompt empties the fields, relabels and enables only the fields a command asks for, and reads
 * their live text. When it is destroyed, it restores every label and enabled state. The layer list
 * is filled from the active view's document, and a choice in it changes the view's current layer.
 */
#include "entities/layer.h"
#include "platform/resources.h"
#include "resources/stringids.h"
#include "view/input/inputbarprompt.h"
#include "view/input/pointinput.h"
#include "inputbarwidgettest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>

namespace {

// These helpers walk the fields by index, so their lists follow the order X, Y, Dx, Dy, R, O of
// TEMPLATE_LABELS.
QStringList FieldLabels(const CInputBar& bar)
{
    QStringList labels;
    for (int field = 0; field < INPUT_BAR_FIELD_COUNT; ++field)
        labels << bar.GetLabel(field)->text();
    return labels;
}

std::vector<bool> EnabledFields(const CInputBar& bar)
{
    std::vector<bool> enabled;
    for (int field = 0; field < INPUT_BAR_FIELD_COUNT; ++field)
        enabled.push_back(bar.GetEdit(field)->isEnabled());
    return enabled;
}

QStringList FieldTexts(const CInputBar& bar)
{
    QStringList texts;
    for (int field = 0; field < INPUT_BAR_FIELD_COUNT; ++field)
        texts << bar.GetFieldText(field);
    return texts;
}

QStringList ListItems(const QComboBox& list)
{
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.itemText(i);
    return items;
}

const QStringList TEMPLATE_LABELS{"X", "Y", "Dx", "Dy", "R", "O"};
// A list of INPUT_BAR_FIELD_COUNT empty strings: the texts of emptied fields.
const QStringList EMPTY_FIELDS(INPUT_BAR_FIELD_COUNT);

TEST_F(InputBarWidgetTest, ControlsCarryTheirIdsAndTheTemplateLabels)
{
    EXPECT_EQ(FieldLabels(Bar()), TEMPLATE_LABELS);
    // The labels of Dy and R have their ids the other way round.
    EXPECT_EQ(Bar().findChild<QLabel*>(QStringLiteral("385"))->buddy(), Bar().findChild<QLineEdit*>("378"));
    EXPECT_EQ(Bar().findChild<QLabel*>(QStringLiteral("384"))->buddy(), Bar().findChild<QLineEdit*>("379"));
    EXPECT_EQ(Bar().findChild<QLabel*>(QStringLiteral("372"))->text(), QStringLiteral("Layer"));
    EXPECT_EQ(Bar().findChild<QPushButton*>(QStringLiteral("387"))->text(), QStringLiteral("OK"));
}

TEST_F(InputBarWidgetTest, OkStoresTheTextsAsTypedAndEmptiesTheFields)
{
    QTest::keyClicks(Bar().GetEdit(FIELD_X), QStringLiteral("10"));
    QTest::keyClicks(Bar().GetEdit(FIELD_DX), QStringLiteral("5"));
    // Typing alone stores nothing in the view.
    EXPECT_EQ(View().GetInputBarFields(), InputBarTexts{});
    QTest::mouseClick(Bar().findChild<QPushButton*>(QStringLiteral("387")), Qt::LeftButton);

    // Dx is the third field, so 5 lands in position three; the untouched fields give empty texts.
    const InputBarTexts typed{"10", "", "5", "", "", ""};
    EXPECT_EQ(Bar().GetFields(), typed);
    EXPECT_EQ(View().GetInputBarFields(), typed);
    EXPECT_EQ(FieldTexts(Bar()), EMPTY_FIELDS);
    // No request waits: nothing else happens.
    EXPECT_FALSE(g_inputBarSubmitted);
    EXPECT_EQ(View().GetInputRequest(), INPUT_NONE);

    // The stored texts stay until the next OK.
    QTest::keyClicks(Bar().GetEdit(FIELD_R), QStringLiteral("7"));
    EXPECT_EQ(View().GetInputBarFields(), typed);
}

// Esc typed in a field cancels the waiting request, as Esc in the view does, before the
// window's own Esc shortcut; outside a request the shortcut has it.
TEST_F(InputBarWidgetTest, EscInAFieldCancelsTheWaitingRequest)
{
    // The window must be active for its Esc shortcut to fire at the end of the test.
    QApplication::setActiveWindow(&m_window);
    int shortcutRuns = 0;
    QShortcut esc(QKeySequence(Qt::Key_Escape), &m_window);
    QObject::connect(&esc, &QShortcut::activated, [&] { ++shortcutRuns; });
    QLineEdit* field = Bar().GetEdit(FIELD_X);
    // GetPoint below waits in its own event loop until the request ends, so the keys are sent from
    // a timer that fires inside that loop.
    QTimer::singleShot(50, &View(), [&] {
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("12"));
        QTest::keyClick(field, Qt::Key_Escape);
    });
    // A request the key did not end fails the test instead of waiting forever (a minute is
    // far longer than the key takes on a busy machine).
    QTimer::singleShot(60000, &View(), [this] {
        if (View().IsWaitingForInput()) {
            ADD_FAILURE() << "Esc did not end the request";
            // Ends the hanging request so that GetPoint returns and the test can finish.
            View().CancelInput([] {});
        }
    });
    // The request ends cancelled rather than with a point, and the field's Esc never reaches the
    // window shortcut.
    CPoint2D point(5, 5);
    int status = POINT_WAITING;
    EXPECT_FALSE(View().GetPoint(point, nullptr, status));
    EXPECT_EQ(status, POINT_CANCELLED);
    EXPECT_EQ(shortcutRuns, 0);

    // With no request waiting, the same key in the field reaches the shortcut once.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(shortcutRuns, 1);
}

TEST_F(InputBarWidgetTest, WithoutABarTheViewReadsEmptyTexts)
{
    Bar().SetFieldText(FIELD_Y, QStringLiteral("3"));
    Bar().OnOK();
    // Detaching the main window leaves the view without a bar, and the view then reads empty texts
    // even though OK stored the 3 in Y.
    SetMainWindow(nullptr);
    EXPECT_EQ(View().GetInputBar(), nullptr);
    EXPECT_EQ(View().GetInputBarFields(), InputBarTexts{});
}

TEST_F(InputBarWidgetTest, PromptOfPolygonLeavesOnlyItsFieldAndGivesEverythingBack)
{
    QTest::keyClicks(Bar().GetEdit(FIELD_X), QStringLiteral("12"));
    {
        // Building the prompt empties the fields, dropping the 12 typed before.
        CInputBarPrompt prompt(View().GetInputBar());
        EXPECT_EQ(FieldTexts(Bar()), EMPTY_FIELDS);
        // Only R stays enabled, captioned from the string table and showing 6.
        prompt.SetFieldInt(FIELD_R, QStringLiteral("6"), IDS_PROMPT_POLYGON_SIDES);
        EXPECT_EQ(EnabledFields(Bar()), (std::vector<bool>{false, false, false, false, true, false}));
        EXPECT_EQ(Bar().GetLabel(FIELD_R)->text(), QStringLiteral("Sides"));
        EXPECT_EQ(prompt.GetField(FIELD_R), QStringLiteral("6"));
        // The command reads what the user typed, without OK.
        Bar().GetEdit(FIELD_R)->clear();
        QTest::keyClicks(Bar().GetEdit(FIELD_R), QStringLiteral("8"));
        EXPECT_EQ(prompt.GetField(FIELD_R), QStringLiteral("8"));
    }
    // After the prompt, all fields are enabled and labelled as before, yet neither the 12 nor the
    // 8 comes back, and the view still stores nothing.
    EXPECT_EQ(EnabledFields(Bar()), std::vector<bool>(INPUT_BAR_FIELD_COUNT, true));
    EXPECT_EQ(FieldLabels(Bar()), TEMPLATE_LABELS);
    EXPECT_EQ(FieldTexts(Bar()), EMPTY_FIELDS);
    EXPECT_EQ(View().GetInputBarFields(), InputBarTexts{});
}

// The command reads its prompt's value when it needs it: OK hands the texts over and
// leaves the value where the command finds it.
TEST_F(InputBarWidgetTest, OkWhileAPromptIsShownKeepsItsValueInTheField)
{
    {
        CInputBarPrompt prompt(&Bar());
        prompt.SetFieldInt(FIELD_R, QStringLiteral("4"), IDS_PROMPT_POLYGON_SIDES);
        QLineEdit* sides = Bar().GetEdit(FIELD_R);
        sides->setFocus();
        QTest::keyClicks(sides, QStringLiteral("6"));
        // Return in the field acts as OK: the bar hands over the texts with 6 in R, but, unlike a
        // plain OK, leaves the value in the field for the prompt.
        QTest::keyClick(sides, Qt::Key_Return);
        EXPECT_EQ(prompt.GetField(FIELD_R), QStringLiteral("6"));
        EXPECT_EQ(Bar().GetFields(), (InputBarTexts{"", "", "", "", "6", ""}));
    }
    QTest::keyClicks(Bar().GetEdit(FIELD_R), QStringLiteral("9"));
    // Without a prompt, OK empties the fields again.
    Bar().OnOK();
    EXPECT_EQ(FieldTexts(Bar()), EMPTY_FIELDS);
}

// The value a prompt shows is selected: the first click into the field keeps it selected,
// so that what the user types replaces it; the next click puts the cursor as usual.
TEST_F(InputBarWidgetTest, TypingIntoAPromptFieldReplacesItsValue)
{
    // An active window with focus on the view lets the click below move focus into the field.
    QApplication::setActiveWindow(&m_window);
    View().setFocus();
    QLineEdit* field = Bar().GetEdit(FIELD_R);
    QTest::keyClicks(field, QStringLiteral("12"));
    // The prompt replaces the 12 already typed with its value 6, selected.
    CInputBarPrompt prompt(&Bar());
    prompt.SetFieldInt(FIELD_R, QStringLiteral("6"), IDS_PROMPT_POLYGON_SIDES);
    // A point near the right end, so that a click that placed the cursor would put it after the
    // value.
    const QPoint end(field->width() - 4, field->height() / 2);
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, end);
    ASSERT_TRUE(field->hasFocus());
    // The typed 100 replaces the selected 6.
    QTest::keyClicks(field, QStringLiteral("100"));
    EXPECT_EQ(prompt.GetField(FIELD_R), QStringLiteral("100"));
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, end);
    // The second click dropped the selection and set the cursor at the end, so 7 is appended to
    // 100.
    QTest::keyClicks(field, QStringLiteral("7"));
    EXPECT_EQ(prompt.GetField(FIELD_R), QStringLiteral("1007"));
}

TEST_F(InputBarWidgetTest, PromptCaptionsComeFromTheStringTable)
{
    struct Case {
        int field;
        int caption;
        const char* text;
    };
    // Each case names the field, the string id of its caption and the label expected.
    const Case cases[] = {
        {FIELD_R, IDS_PROMPT_ELLIPSE_MINOR_AXIS, "SemMinAxis"}, {FIELD_R, IDS_PROMPT_POLYGON_SIDES, "Sides"},
        {FIELD_R, IDS_PROMPT_SCALE_FACTOR, "Scale Factor"},      {FIELD_R, IDS_PROMPT_CHAMFER_DISTANCE, "Distance"},
        {FIELD_R, IDS_PROMPT_FILLET_RADIUS, "Fill Rad"},         {FIELD_O, IDS_PROMPT_ROTATE_ANGLE, "Angle"},
        {FIELD_R, IDS_PROMPT_ENCLOSING_SPACING, "Spacing"},      {FIELD_X, IDS_PROMPT_INSERT_X, "Insert X"},
        {FIELD_Y, IDS_PROMPT_INSERT_Y, "Insert Y"},
    };
    for (const Case& c : cases) {
        {
            // Each prompt lives in its own scope, so the labels are checked back at the template
            // after each one.
            CInputBarPrompt prompt(&Bar());
            prompt.SetFieldInt(c.field, QString(), c.caption);
            EXPECT_EQ(Bar().GetLabel(c.field)->text(), QString::fromLatin1(c.text)) << c.caption;
        }
        EXPECT_EQ(FieldLabels(Bar()), TEMPLATE_LABELS) << c.caption;
    }
}

TEST_F(InputBarWidgetTest, PromptWithoutACaptionKeepsTheLabelAndARelabelledFieldGetsItsFirstCaptionBack)
{
    {
        CInputBarPrompt prompt(&Bar());
        // A caption id of -1 leaves the label X and the field enabled with its value.
        prompt.SetFieldInt(FIELD_X, QStringLiteral("1"), -1);
        EXPECT_EQ(Bar().GetLabel(FIELD_X)->text(), QStringLiteral("X"));
        EXPECT_TRUE(Bar().GetEdit(FIELD_X)->isEnabled());
        prompt.SetField(FIELD_R, QString(), QStringLiteral("First"));
        // The second caption replaces the first, but on destruction R goes back to its template
        // label, not to First.
        prompt.SetField(FIELD_R, QString(), QStringLiteral("Second"));
        EXPECT_EQ(Bar().GetLabel(FIELD_R)->text(), QStringLiteral("Second"));
    }
    EXPECT_EQ(FieldLabels(Bar()), TEMPLATE_LABELS);
}

TEST_F(InputBarWidgetTest, PromptWithoutABarDoesNothing)
{
    // With no bar, setting a field changes nothing and reading one gives an empty string.
    CInputBarPrompt prompt(nullptr);
    prompt.SetFieldInt(FIELD_R, QStringLiteral("4"), IDS_PROMPT_POLYGON_SIDES);
    EXPECT_EQ(prompt.GetField(FIELD_R), QString());
    EXPECT_EQ(FieldLabels(Bar()), TEMPLATE_LABELS);
}

// Adds four layers to the document: one named with blanks around it, one made with the last
// argument true, one named only with blanks, and drill.
class InputBarLayerListTest : public InputBarWidgetTest {
protected:
    InputBarLayerListTest()
    {
        Doc().AddLayer(std::make_unique<CLayer>(QStringLiteral(" Cutting "), QString(), 0, 0, 0, 0, false));
        Doc().AddLayer(std::make_unique<CLayer>(QStringLiteral("hidden helper"), QString(), 0, 0, 0, 0, true));
        Doc().AddLayer(std::make_unique<CLayer>(QStringLiteral("   "), QString(), 0, 0, 0, 0, false));
        Doc().AddLayer(std::make_unique<CLayer>(QStringLiteral("drill"), QString(), 0, 0, 0, 0, false));
        // Runs the initial update again so that the bar's list takes in the added layers.
        View().OnInitialUpdate();
    }

    QComboBox& List() { return *Bar().GetLayerList(); }
    int Index(const QString& name) { return Doc().FindLayer(name); }
};

TEST_F(InputBarLayerListTest, ListHoldsTheNamedLayersThatAreNotInternalSortedWithTheCurrentOneSelected)
{
    // The list trims Cutting, leaves out the blank name and the layer made with true, and sorts
    // without regard to case, so drill comes before Part.
    EXPECT_EQ(ListItems(List()), (QStringList{"__Picture", "__Vector", "Cutting", "drill", "Part"}));
    EXPECT_EQ(List().currentText(), QStringLiteral("Part"));
    View().SetCurrentLayerIndex(Index(QStringLiteral("drill")));
    // A refresh brings the list's selection to the new current layer.
    View().RefreshInputBarLayers(true);
    EXPECT_EQ(List().currentText(), QStringLiteral("drill"));
}

TEST_F(InputBarLayerListTest, DeactivationEmptiesTheListAndActivationRefillsIt)
{
    // Deactivating empties the list; activating refills the five entries and selects the current
    // layer again.
    View().OnActivateView(false);
    EXPECT_EQ(List().count(), 0);
    View().OnActivateView(true);
    EXPECT_EQ(List().count(), 5);
    EXPECT_EQ(List().currentText(), QStringLiteral("Part"));
}

TEST_F(InputBarLayerListTest, WithoutAnActiveViewTheListStaysEmptyAndAChoiceIsIgnored)
{
    // Closing every subwindow leaves no active view, so filling adds nothing.
    m_area->closeAllSubWindows();
    ASSERT_EQ(GetActiveView(), nullptr);
    Bar().FillLayers(true, Index(QStringLiteral("Part")));
    EXPECT_EQ(List().count(), 0);
    // An item added by hand and then chosen changes no layer, since no view is active to take it.
    List().addItem(QStringLiteral("drill"));
    Bar().OnSelchangeLayer();
    EXPECT_EQ(View().GetCurrentLayerIndex(), Index(QStringLiteral("Part")));
}

TEST_F(InputBarLayerListTest, ChoosingALayerInTheListMakesItCurrent)
{
    List().setFocus();
    // From "Part", the last entry, one up.
    QTest::keyClick(&List(), Qt::Key_Up);
    // Up from Part selects drill, and the choice becomes the view's current layer.
    EXPECT_EQ(List().currentText(), QStringLiteral("drill"));
    EXPECT_EQ(View().GetCurrentLayerIndex(), Index(QStringLiteral("drill")));
    // Filling the list is no choice of the user's.
    View().SetCurrentLayerIndex(Index(QStringLiteral("Cutting")));
    View().RefreshInputBarLayers(true);
    EXPECT_EQ(View().GetCurrentLayerIndex(), Index(QStringLiteral("Cutting")));
}

} // namespace

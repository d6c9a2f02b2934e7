#include "inputbarwidgettest.h"
#include "usersteps.h"

#include "entities/entarc.h"
#include "entities/entellipse.h"
#include "entities/entitylist.h"
#include "entities/entline.h"
#include "entities/entpolygon.h"
#include "entities/layer.h"
#include "foundation/apppaths.h"
#include "foundation/units.h"
#include "geometry/contour2d.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "view/commandtable.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// How the user hands over the value typed into a command's Input Bar field. The keyboard
// ways type into the job window without clicking the field, and then press Return on the
// keyboard or hand nothing over.
enum class Handover { Ok, Return, KeypadEnter, NoSubmit, ClickIntoFieldFirst, KeyboardReturn, KeyboardOnly };

const char* HandoverName(Handover handover)
{
    switch (handover) {
    case Handover::Ok:
        return "Ok";
    case Handover::Return:
        return "Return";
    case Handover::KeypadEnter:
        return "KeypadEnter";
    case Handover::NoSubmit:
        return "NoSubmit";
    case Handover::ClickIntoFieldFirst:
        return "ClickIntoFieldFirst";
    case Handover::KeyboardReturn:
        return "KeyboardReturn";
    case Handover::KeyboardOnly:
        return "KeyboardOnly";
    }
    return "";
}

class PromptValueTest;

// A command that asks for a value in the Input Bar: the drawing it starts from, the model
// points clicked before the value is typed and after it, the texts typed into the fields,
// and what the command must have made of them.
struct PromptCommand {
    const char* name;
    int command;
    std::function<void(PromptValueTest&)> setup;
    std::vector<CPoint2D> clicksBefore;
    std::vector<std::pair<int, QString>> typed;
    std::vector<CPoint2D> clicksAfter;
    std::function<void(PromptValueTest&)> check;
    // The command reads its field at the next pick, so the value needs no submit; the
    // others take it as the typed value of the request that waits.
    bool readAtPick = false;
};

struct PromptCase {
    const PromptCommand* command;
    Handover handover;
};

void PrintTo(const PromptCase& c, std::ostream* out) { *out << c.command->name << HandoverName(c.handover); }

// Commands driven by real clicks on the view and real keys and clicks in the docked Input
// Bar, through the program's own nested event loops.
class PromptValueTest : public InputBarWidgetTest {
public:
    PromptValueTest()
    {
        QApplication::setActiveWindow(&m_window);
        View().SetZoomWindow(CBox2D{-50.0, -50.0, 250.0, 150.0});
        View().setFocus();
        Doc().GetUndoManager().Clear();
        CKestrovaView::SetCornerDistance(CKestrovaView::DEFAULT_CORNER_DISTANCE);
        // A request that the steps do not end fails the test instead of waiting forever (a
        // minute is far longer than the steps take on a busy machine).
        m_watchdog.setSingleShot(true);
        QObject::connect(&m_watchdog, &QTimer::timeout, [this] {
            ADD_FAILURE() << "a request was still waiting";
            View().CancelInput([] {});
        });
        m_watchdog.start(60000);
    }
    ~PromptValueTest() override { g_previousCommand = CMD_NONE; }

    CEntity& AddLine(double x1, double y1, double x2, double y2)
    {
        View().AddEntity(std::make_unique<CEntLine>(CPoint2D(x1, y1), CPoint2D(x2, y2)));
        return *Layer().GetEntities().back();
    }
    void Select(CEntity& entity) { entity.Select(true, View().GetViewTag()); }
    const CLayer& Layer() { return *View().GetCurrentLayer(); }
    const CEntity& Last() { return *Layer().GetEntities().back(); }
    QLineEdit* Edit(int field) { return Bar().GetEdit(field); }
    bool Execute(int command) { return CCommandRoute({&View()}).Execute(command); }

    void Then(std::function<void()> step) { m_steps.Then(std::move(step)); }
    void Click(const CPoint2D& point)
    {
        const QPoint pixel = View().GetMapping().ModelToDevice(point);
        QTest::mouseMove(View().viewport(), pixel);
        QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, pixel);
    }
    void ThenClick(const CPoint2D& point)
    {
        Then([this, point] { Click(point); });
    }
    void ClickInto(int field)
    {
        QLineEdit* edit = Edit(field);
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
    }
    // Keys as the keyboard gives them: to whichever widget has the keyboard focus.
    static void PressOnKeyboard(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    }
    static void TypeOnKeyboard(const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        for (const QChar c : text) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, c.toLatin1(), modifiers);
        }
    }
    // Types each text over the value the field shows, as the user does: into a field clicked
    // first, into the field the keyboard reaches (Tab from one to the next), or on the
    // keyboard while the job window has it.
    void ThenType(const std::vector<std::pair<int, QString>>& typed, Handover handover)
    {
        if (handover == Handover::KeyboardReturn || handover == Handover::KeyboardOnly) {
            ThenTypeOnKeyboard(typed);
            return;
        }
        Then([this, typed, handover] {
            for (std::size_t i = 0; i < typed.size(); ++i) {
                QLineEdit* edit = Edit(typed[i].first);
                if (handover == Handover::ClickIntoFieldFirst)
                    ClickInto(typed[i].first);
                else if (i == 0)
                    edit->setFocus();
                else
                    QTest::keyClick(Edit(typed[i - 1].first), Qt::Key_Tab);
                ASSERT_TRUE(edit->hasFocus()) << typed[i].first;
                QTest::keyClicks(edit, typed[i].second);
            }
        });
    }
    // Each key a step of its own, as the keyboard gives them: the program has handled one
    // key before the next comes.
    void ThenTypeOnKeyboard(const std::vector<std::pair<int, QString>>& typed)
    {
        Then([this] { EXPECT_FALSE(Bar().isAncestorOf(QApplication::focusWidget())) << "the job window has the keyboard"; });
        for (std::size_t i = 0; i < typed.size(); ++i) {
            if (i > 0)
                Then([] { PressOnKeyboard(Qt::Key_Tab); });
            for (const QChar c : typed[i].second)
                Then([c] { TypeOnKeyboard(QString(c)); });
        }
        Then([this, typed] {
            for (const auto& [field, text] : typed)
                EXPECT_EQ(Edit(field)->text(), text) << field;
        });
    }
    void ThenHandOver(Handover handover, int lastField)
    {
        Then([this, handover, lastField] {
            switch (handover) {
            case Handover::Ok:
                QTest::mouseClick(Bar().findChild<QPushButton*>(QString::number(CInputBar::IDC_OK)), Qt::LeftButton);
                break;
            case Handover::Return:
            case Handover::ClickIntoFieldFirst:
                QTest::keyClick(Edit(lastField), Qt::Key_Return);
                break;
            case Handover::KeypadEnter:
                QTest::keyClick(Edit(lastField), Qt::Key_Enter, Qt::KeypadModifier);
                break;
            case Handover::KeyboardReturn:
                PressOnKeyboard(Qt::Key_Return);
                break;
            case Handover::NoSubmit:
            case Handover::KeyboardOnly:
                break;
            }
        });
    }
    // The text the command shows in a field when it asks.
    QString Shown(int command, int field)
    {
        QString shown;
        Then([&] {
            shown = Edit(field)->text();
            QTest::keyClick(&View(), Qt::Key_Escape);
        });
        EXPECT_TRUE(Execute(command));
        return shown;
    }

    CUserSteps m_steps;
    QTimer m_watchdog;
};

void ExpectModelPointAt(const CPoint2D& point, double x, double y)
{
    EXPECT_NEAR(point.x, x, 1e-9);
    EXPECT_NEAR(point.y, y, 1e-9);
}

// A corner of a bottom and a right side, picked near the corner.
void CornerToRound(PromptValueTest& test)
{
    test.AddLine(0, 0, 100, 0);
    test.AddLine(100, 0, 100, 100);
}

// A line 40 long along the x axis, selected.
void SelectedFortyLine(PromptValueTest& test) { test.Select(test.AddLine(0, 0, 40, 0)); }

// The clipboard file holds the line (0, 0) to (20, 10), whose centre is (10, 5).
void LineOnTheClipboard(PromptValueTest&)
{
    QDir().mkpath(QFileInfo(g_appPaths.GetClipboardFile()).path());
    EntityList lines;
    lines.push_back(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(20, 10)));
    ASSERT_TRUE(SerializeEntityFile(g_appPaths.GetClipboardFile(), lines, false));
}

const CLine2D& LastLine(PromptValueTest& test)
{
    EXPECT_EQ(test.Last().GetKind(), KIND_LINE);
    return static_cast<const CEntLine&>(test.Last()).GetLine();
}

// The corner value typed is the one the next Fillet and Chamfer show.
void ExpectRemembered(PromptValueTest& test, double value)
{
    EXPECT_DOUBLE_EQ(CKestrovaView::GetCornerDistance(), value);
    EXPECT_EQ(test.Shown(ID_MODIFY_FILLET, FIELD_R), FormatLength(value));
}

const std::vector<std::pair<int, QString>> TWENTY{{FIELD_R, QStringLiteral("20")}};

const PromptCommand PROMPT_COMMANDS[] = {
    {"Ellipse", ID_INSERT_ELLIPSE, nullptr, {{0, 0}, {40, 0}}, {{FIELD_R, QStringLiteral("15")}}, {},
     [](PromptValueTest& test) {
         ASSERT_EQ(test.Last().GetKind(), KIND_ELLIPSE);
         EXPECT_NEAR(static_cast<const CEntEllipse&>(test.Last()).GetSecondAxis(), 30, 1e-9);
     }},
    {"Polygon", ID_INSERT_POLYGON, nullptr, {{0, 0}}, {{FIELD_R, QStringLiteral("6")}}, {{40, 0}},
     [](PromptValueTest& test) {
         ASSERT_EQ(test.Last().GetKind(), KIND_POLYGON);
         EXPECT_EQ(static_cast<const CEntPolygon&>(test.Last()).GetSideCount(), 6);
     },
     true},
    {"Scale", ID_MODIFY_SCALE, SelectedFortyLine, {{0, 0}}, {{FIELD_R, QStringLiteral("3")}}, {},
     [](PromptValueTest& test) { EXPECT_NEAR(LastLine(test).GetLength(), 120, 1e-9); }},
    {"Fillet", ID_MODIFY_FILLET, CornerToRound, {}, TWENTY, {{95, 0}, {100, 5}},
     [](PromptValueTest& test) {
         ASSERT_EQ(test.Last().GetKind(), KIND_ARC);
         const CArc2D& arc = static_cast<const CEntArc&>(test.Last()).GetArc();
         EXPECT_NEAR(arc.GetRadius(), 20, 1e-9);
         ExpectModelPointAt(arc.GetCentre(), 80, 20);
         ExpectRemembered(test, 20);
     },
     true},
    {"Chamfer", ID_MODIFY_CHAMFER, CornerToRound, {}, TWENTY, {{95, 0}, {100, 5}},
     [](PromptValueTest& test) {
         ASSERT_EQ(test.Layer().GetCount(), 3);
         EXPECT_NEAR(LastLine(test).GetLength(), 20 * std::sqrt(2.0), 1e-9);
         ExpectRemembered(test, 20);
     },
     true},
    {"Rotate", ID_MODIFY_ROTATE, SelectedFortyLine, {{0, 0}}, {{FIELD_O, QStringLiteral("90")}}, {},
     [](PromptValueTest& test) {
         const CLine2D& line = LastLine(test);
         EXPECT_NEAR(line.GetEndPoint().x - line.GetStartPoint().x, 0, 1e-9);
         EXPECT_NEAR(line.GetEndPoint().y - line.GetStartPoint().y, 40, 1e-9);
     }},
    {"MakeEnclosingRectangle", ID_INSERT_MAKE_ENCLOSING_RECTANGLE, SelectedFortyLine, {},
     {{FIELD_R, QStringLiteral("5")}}, {},
     [](PromptValueTest& test) {
         ASSERT_EQ(test.Layer().GetCount(), 2);
         const CBox2D line = test.Layer().GetEntity(0)->GetExtents();
         ExpectBox(test.Last().GetExtents(), line.xmin - 5, line.ymin - 5, line.xmax + 5, line.ymax + 5);
     }},
    {"Paste", ID_EDIT_PASTE, LineOnTheClipboard, {},
     {{FIELD_X, QStringLiteral("100")}, {FIELD_Y, QStringLiteral("50")}}, {},
     [](PromptValueTest& test) {
         ASSERT_EQ(test.Layer().GetCount(), 1);
         ExpectModelPointAt(LastLine(test).GetStartPoint(), 90, 45);
         ExpectModelPointAt(LastLine(test).GetEndPoint(), 110, 55);
     }},
};

// Every command with every handover; a value that the command reads at its pick needs none,
// while the others wait for it to be handed over (a click there gives the clicked value).
std::vector<PromptCase> PromptCases()
{
    std::vector<PromptCase> cases;
    for (const PromptCommand& command : PROMPT_COMMANDS) {
        for (Handover handover : {Handover::Ok, Handover::Return, Handover::KeypadEnter, Handover::NoSubmit,
                                  Handover::ClickIntoFieldFirst, Handover::KeyboardReturn, Handover::KeyboardOnly}) {
            const bool submits = handover != Handover::NoSubmit && handover != Handover::KeyboardOnly;
            if (submits || command.readAtPick)
                cases.push_back({&command, handover});
        }
    }
    return cases;
}

class PromptValueTable : public PromptValueTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(PromptValueTable, CommandGetsTheTypedValue)
{
    const PromptCommand& command = *GetParam().command;
    const Handover handover = GetParam().handover;
    if (command.setup)
        command.setup(*this);
    for (const CPoint2D& point : command.clicksBefore)
        ThenClick(point);
    ThenType(command.typed, handover);
    ThenHandOver(handover, command.typed.back().first);
    for (const CPoint2D& point : command.clicksAfter)
        ThenClick(point);

    ASSERT_TRUE(Execute(command.command));
    EXPECT_EQ(g_currentCommand, CMD_NONE);
    EXPECT_EQ(m_messages.Ids(), std::vector<int>());
    ASSERT_GT(Layer().GetCount(), 0);
    command.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Commands, PromptValueTable, ::testing::ValuesIn(PromptCases()), [](const auto& info) {
    return std::string(info.param.command->name) + HandoverName(info.param.handover);
});

// A prompt field emptied and handed over is no number, as it is for any typed value: the
// request says so and goes on waiting for a value it can take.
TEST_F(PromptValueTest, EmptiedPromptFieldHandedOverAsksForANumber)
{
    SelectedFortyLine(*this);
    ThenClick({0, 0});
    Then([this] {
        Edit(FIELD_R)->setFocus();
        QTest::keyClick(Edit(FIELD_R), Qt::Key_Delete);
        QTest::keyClick(Edit(FIELD_R), Qt::Key_Return);
    });
    Then([this] {
        EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDP_PARSE_REAL});
        QTest::keyClicks(Edit(FIELD_R), QStringLiteral("3"));
        QTest::keyClick(Edit(FIELD_R), Qt::Key_Return);
    });
    ASSERT_TRUE(Execute(ID_MODIFY_SCALE));
    EXPECT_NEAR(LastLine(*this).GetLength(), 120, 1e-9);
}

// Types 100 and 50 into X and Y at the next point, as the user does: a click into each
// field first, then Return.
void ThenTypeHundredFifty(PromptValueTest& test)
{
    test.Then([&test] {
        test.ClickInto(FIELD_X);
        QTest::keyClicks(test.Edit(FIELD_X), QStringLiteral("100"));
        test.ClickInto(FIELD_Y);
        QTest::keyClicks(test.Edit(FIELD_Y), QStringLiteral("50"));
        QTest::keyClick(test.Edit(FIELD_Y), Qt::Key_Return);
    });
}

// A clicked point is where its pixel lies in the drawing: within a pixel of the point aimed at.
constexpr double PIXEL_TOLERANCE = 0.5;

// The line's typed end lies exactly where it was typed, its clicked end within a pixel.
void ExpectLastLine(PromptValueTest& test, const CPoint2D& start, const CPoint2D& end, bool startClicked)
{
    ASSERT_EQ(test.Layer().GetCount(), 1);
    const CLine2D& line = LastLine(test);
    const double startTolerance = startClicked ? PIXEL_TOLERANCE : 1e-9;
    const double endTolerance = startClicked ? 1e-9 : PIXEL_TOLERANCE;
    EXPECT_NEAR(line.GetStartPoint().x, start.x, startTolerance);
    EXPECT_NEAR(line.GetStartPoint().y, start.y, startTolerance);
    EXPECT_NEAR(line.GetEndPoint().x, end.x, endTolerance);
    EXPECT_NEAR(line.GetEndPoint().y, end.y, endTolerance);
}

// The step from the clicked point: exact, from where the click gave it.
void ExpectStep(const CLine2D& side, double length)
{
    EXPECT_NEAR(side.GetStartPoint().x, 0, PIXEL_TOLERANCE);
    EXPECT_NEAR(side.GetStartPoint().y, 0, PIXEL_TOLERANCE);
    EXPECT_NEAR(side.GetEndPoint().x - side.GetStartPoint().x, length, 1e-9);
    EXPECT_NEAR(side.GetEndPoint().y - side.GetStartPoint().y, 0, 1e-9);
}

// Text left in the bar's fields while no command waits, in the ways a user leaves it.
struct Leftover {
    const char* name;
    std::function<void(PromptValueTest&)> leave;
};

void PrintTo(const Leftover& leftover, std::ostream* out) { *out << leftover.name; }

void SevenIntoX(PromptValueTest& test)
{
    test.ClickInto(FIELD_X);
    QTest::keyClicks(test.Edit(FIELD_X), QStringLiteral("7"));
}

const Leftover LEFTOVERS[] = {
    {"ThenAClickIntoTheDrawingAndEsc",
     [](PromptValueTest& test) {
         SevenIntoX(test);
         test.Click({20, 20});
         PromptValueTest::PressOnKeyboard(Qt::Key_Escape);
     }},
    {"LeftInTheField", SevenIntoX},
    {"InEveryWayOfTypingAPoint",
     [](PromptValueTest& test) {
         SevenIntoX(test);
         for (const auto& [field, text] : std::vector<std::pair<int, QString>>{{FIELD_DX, "3"}, {FIELD_R, "5"},
                                                                               {FIELD_O, "45"}}) {
             test.ClickInto(field);
             QTest::keyClicks(test.Edit(field), text);
         }
     }},
};

class LeftoverTable : public PromptValueTest, public ::testing::WithParamInterface<Leftover> {};

// What was typed while no command waited has nowhere to go: the line starts where the
// values typed for it say, and nothing of the leftover joins them.
TEST_P(LeftoverTable, NeverJoinsTheNextCommandsValue)
{
    GetParam().leave(*this);
    ThenTypeHundredFifty(*this);
    ThenClick({150, 100});
    ASSERT_TRUE(Execute(ID_INSERT_LINE));
    EXPECT_EQ(m_messages.Ids(), std::vector<int>());
    ExpectLastLine(*this, {100, 50}, {150, 100}, false);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeftoverTable, ::testing::ValuesIn(LEFTOVERS),
                         [](const auto& info) { return std::string(info.param.name); });

// Text typed for a point that a click then gave is not the next point's.
TEST_F(PromptValueTest, TextTypedForAClickedPointIsNotTheNextPointsValue)
{
    Then([this] { SevenIntoX(*this); });
    ThenClick({0, 0});
    ThenTypeHundredFifty(*this);
    ASSERT_TRUE(Execute(ID_INSERT_LINE));
    EXPECT_EQ(m_messages.Ids(), std::vector<int>());
    ExpectLastLine(*this, {0, 0}, {100, 50}, true);
}

// The keyboard step where a command shows its value: the digits are the value's, and Ctrl
// with the digits types the step, from the job window or from the field.
using KeyPress = std::pair<Qt::Key, Qt::KeyboardModifiers>;

struct KeyboardStepCase {
    const char* name;
    int command;
    std::vector<KeyPress> keys; // after a click at the origin, each as the keyboard gives it
    std::function<void(PromptValueTest&)> check;
};

void PrintTo(const KeyboardStepCase& c, std::ostream* out) { *out << c.name; }

std::function<void(PromptValueTest&)> PolygonOf(int sides, double side)
{
    return [sides, side](PromptValueTest& test) {
        ASSERT_EQ(test.Last().GetKind(), KIND_POLYGON);
        const auto& polygon = static_cast<const CEntPolygon&>(test.Last());
        EXPECT_EQ(polygon.GetSideCount(), sides);
        ExpectStep(polygon.GetSide(), side);
    };
}

std::function<void(PromptValueTest&)> LineAlongX(double length)
{
    return [length](PromptValueTest& test) { ExpectStep(LastLine(test), length); };
}

const KeyPress RIGHT{Qt::Key_Right, Qt::NoModifier};
KeyPress Plain(Qt::Key key) { return {key, Qt::NoModifier}; }
KeyPress WithCtrl(Qt::Key key) { return {key, Qt::ControlModifier}; }

const KeyboardStepCase KEYBOARD_STEP_CASES[] = {
    {"PolygonStepWithCtrl", ID_INSERT_POLYGON, {WithCtrl(Qt::Key_2), WithCtrl(Qt::Key_5), RIGHT}, PolygonOf(4, 25)},
    {"PolygonSidesThenStepWithCtrl", ID_INSERT_POLYGON,
     {Plain(Qt::Key_6), WithCtrl(Qt::Key_2), WithCtrl(Qt::Key_Period), WithCtrl(Qt::Key_5), RIGHT}, PolygonOf(6, 2.5)},
    {"LineStepWithoutAValueShown", ID_INSERT_LINE, {Plain(Qt::Key_2), Plain(Qt::Key_5), RIGHT}, LineAlongX(25)},
    {"LineStepWithCtrl", ID_INSERT_LINE, {WithCtrl(Qt::Key_3), RIGHT}, LineAlongX(3)},
};

class KeyboardStepTable : public PromptValueTest, public ::testing::WithParamInterface<KeyboardStepCase> {};

TEST_P(KeyboardStepTable, GivesThePointThatFarFromTheLastOne)
{
    const KeyboardStepCase& c = GetParam();
    ThenClick({0, 0});
    for (const KeyPress& press : c.keys)
        Then([press] { PressOnKeyboard(press.first, press.second); });
    ASSERT_TRUE(Execute(c.command));
    EXPECT_EQ(m_messages.Ids(), std::vector<int>());
    ASSERT_EQ(Layer().GetCount(), 1);
    c.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyboardStepTable, ::testing::ValuesIn(KEYBOARD_STEP_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// A pick in the job window takes the keyboard back from the field; digits typed then are a
// new value in place of the one typed before.
TEST_F(PromptValueTest, DigitsTypedAfterAPickReplaceTheValueTypedBefore)
{
    CornerToRound(*this);
    Then([this] {
        ClickInto(FIELD_R);
        QTest::keyClicks(Edit(FIELD_R), QStringLiteral("30"));
    });
    ThenClick({95, 0});
    Then([] { TypeOnKeyboard(QStringLiteral("2")); });
    Then([] { TypeOnKeyboard(QStringLiteral("0")); });
    ThenClick({100, 5});
    ASSERT_TRUE(Execute(ID_MODIFY_FILLET));
    EXPECT_EQ(m_messages.Ids(), std::vector<int>());
    ASSERT_EQ(Last().GetKind(), KIND_ARC);
    EXPECT_NEAR(static_cast<const CEntArc&>(Last()).GetArc().GetRadius(), 20, 1e-9);
}

// A fillet radius or chamfer distance that cannot be one is refused at the pick, whichever
// way it was typed; no corner is made and the remembered value stays.
struct BadCornerValue {
    const char* name;
    const char* text;
    int message;
};

void PrintTo(const BadCornerValue& c, std::ostream* out) { *out << c.name; }

const BadCornerValue BAD_CORNER_VALUES[] = {
    {"Negative", "-5", IDS_CORNER_VALUE_NOT_POSITIVE},
    {"Zero", "0", IDS_CORNER_VALUE_NOT_POSITIVE},
    {"BeyondTheRangeOfNumbers", "1e400", IDS_NUMBER_OUT_OF_RANGE},
    {"NotANumber", "nan", IDP_PARSE_REAL},
    {"DecimalComma", "2,5", IDP_PARSE_REAL},
    {"Hexadecimal", "0x10", IDP_PARSE_REAL},
    {"WithAUnit", "5in", IDP_PARSE_REAL},
    {"ExponentWithoutDigits", "2e", IDP_PARSE_REAL},
};

class BadCornerValueTable : public PromptValueTest, public ::testing::WithParamInterface<BadCornerValue> {};

TEST_P(BadCornerValueTable, IsRefusedAndTheRememberedValueStays)
{
    const BadCornerValue& c = GetParam();
    CKestrovaView::SetCornerDistance(30.0);
    CornerToRound(*this);
    std::vector<int> messages;
    for (const int command : {ID_MODIFY_FILLET, ID_MODIFY_CHAMFER}) {
        Then([this, &c] {
            ClickInto(FIELD_R);
            QTest::keyClicks(Edit(FIELD_R), QString::fromLatin1(c.text));
        });
        ThenClick({95, 0});
        ThenClick({100, 5});
        // The command waits for new picks, with the refused text in its field to be put right.
        Then([this, &c] {
            EXPECT_EQ(Edit(FIELD_R)->text(), QString::fromLatin1(c.text));
            QTest::keyClick(&View(), Qt::Key_Escape);
        });
        ASSERT_TRUE(Execute(command));
        messages.push_back(c.message);
        EXPECT_EQ(m_messages.Ids(), messages) << command;
        EXPECT_EQ(Layer().GetCount(), 2) << command;
        ExpectRemembered(*this, 30.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, BadCornerValueTable, ::testing::ValuesIn(BAD_CORNER_VALUES),
                         [](const auto& info) { return std::string(info.param.name); });

// The keypad's decimal key types a decimal point into a command's value, also where the
// keyboard gives it a comma: from the job window, and in the field that then has the
// keyboard or that was clicked.
struct KeypadDecimalCase {
    const char* name;
    bool clickIntoField;
    std::vector<KeyPress> keys;
    double radius;
};

void PrintTo(const KeypadDecimalCase& c, std::ostream* out) { *out << c.name; }

const KeyPress KEYPAD_COMMA{Qt::Key_Comma, Qt::KeypadModifier};
const KeyPress KEYPAD_PERIOD{Qt::Key_Period, Qt::KeypadModifier};
const KeyPress KEYPAD_TWO{Qt::Key_2, Qt::KeypadModifier};
const KeyPress KEYPAD_FIVE{Qt::Key_5, Qt::KeypadModifier};

const KeypadDecimalCase KEYPAD_DECIMAL_CASES[] = {
    {"CommaFromTheJobWindow", false, {KEYPAD_TWO, KEYPAD_COMMA, KEYPAD_FIVE}, 2.5},
    {"PeriodFromTheJobWindow", false, {KEYPAD_TWO, KEYPAD_PERIOD, KEYPAD_FIVE}, 2.5},
    {"CommaFirstFromTheJobWindow", false, {KEYPAD_COMMA, KEYPAD_FIVE}, 0.5},
    {"CommaInTheClickedField", true, {KEYPAD_TWO, KEYPAD_COMMA, KEYPAD_FIVE}, 2.5},
    {"PeriodInTheClickedField", true, {KEYPAD_TWO, KEYPAD_PERIOD, KEYPAD_FIVE}, 2.5},
};

class KeypadDecimalTable : public PromptValueTest, public ::testing::WithParamInterface<KeypadDecimalCase> {};

TEST_P(KeypadDecimalTable, TypesADecimalPoint)
{
    const KeypadDecimalCase& c = GetParam();
    CornerToRound(*this);
    if (c.clickIntoField)
        Then([this] { ClickInto(FIELD_R); });
    for (const KeyPress& press : c.keys)
        Then([press] { PressOnKeyboard(press.first, press.second); });
    Then([this] { EXPECT_FALSE(Edit(FIELD_R)->text().contains(u',')) << Edit(FIELD_R)->text().toStdString(); });
    ThenClick({95, 0});
    ThenClick({100, 5});
    ASSERT_TRUE(Execute(ID_MODIFY_FILLET));
    EXPECT_EQ(m_messages.Ids(), std::vector<int>());
    ASSERT_EQ(Last().GetKind(), KIND_ARC);
    EXPECT_NEAR(static_cast<const CEntArc&>(Last()).GetArc().GetRadius(), c.radius, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeypadDecimalTable, ::testing::ValuesIn(KEYPAD_DECIMAL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Polygon's sides are a whole number: anything else is refused when the polygon would be
// made, and none is.
class PolygonSidesTable : public PromptValueTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PolygonSidesTable, ThatAreNoWholeNumberAreRefused)
{
    const QString sides = QString::fromLatin1(GetParam());
    ThenClick({0, 0});
    Then([this, sides] {
        ClickInto(FIELD_R);
        QTest::keyClick(Edit(FIELD_R), Qt::Key_Delete);
        QTest::keyClicks(Edit(FIELD_R), sides);
    });
    ThenClick({40, 0});
    // The command asks for the point again, with the refused text in its field to be put right.
    Then([this, sides] {
        EXPECT_EQ(Edit(FIELD_R)->text(), sides);
        QTest::keyClick(&View(), Qt::Key_Escape);
    });
    ASSERT_TRUE(Execute(ID_INSERT_POLYGON));
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDP_PARSE_INT});
    EXPECT_EQ(Layer().GetCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sides, PolygonSidesTable, ::testing::Values("6x", "6.5", "6,0", "0x6", ""));

// A number typed into the Input Bar is its whole text: a decimal point, no units, nothing
// after it; white space around it is fine. Text that is none is refused and stays in its
// field to be put right.
struct WholeNumberCase {
    const char* name;
    const char* text;
    int message;
    double x;
};

void PrintTo(const WholeNumberCase& c, std::ostream* out) { *out << c.name; }

const WholeNumberCase WHOLE_NUMBER_CASES[] = {
    {"DecimalComma", "5,5", IDP_PARSE_REAL, 0},
    {"Hexadecimal", "0x10", IDP_PARSE_REAL, 0},
    {"WithAUnit", "5in", IDP_PARSE_REAL, 0},
    {"ExponentWithoutDigits", "1e", IDP_PARSE_REAL, 0},
    {"NotANumber", "nan", IDP_PARSE_REAL, 0},
    {"Infinity", "inf", IDP_PARSE_REAL, 0},
    {"TwoNumbers", "5 5", IDP_PARSE_REAL, 0},
    {"BeyondTheRangeOfNumbers", "1e400", IDS_NUMBER_OUT_OF_RANGE, 0},
    {"BlanksAround", " 5 ", 0, 5},
    {"NegativeFraction", "-0.5", 0, -0.5},
    {"Exponent", "1e2", 0, 100},
    {"Plus", "+7", 0, 7},
};

class WholeNumberTable : public PromptValueTest, public ::testing::WithParamInterface<WholeNumberCase> {};

TEST_P(WholeNumberTable, IsReadOrRefused)
{
    const WholeNumberCase& c = GetParam();
    Then([this, &c] {
        ClickInto(FIELD_X);
        QTest::keyClicks(Edit(FIELD_X), QString::fromLatin1(c.text));
        ClickInto(FIELD_Y);
        QTest::keyClicks(Edit(FIELD_Y), QStringLiteral("10"));
        QTest::keyClick(Edit(FIELD_Y), Qt::Key_Return);
    });
    if (c.message) {
        Then([this, &c] {
            EXPECT_EQ(m_messages.Ids(), std::vector<int>{c.message});
            EXPECT_EQ(Edit(FIELD_X)->text(), QString::fromLatin1(c.text));
            EXPECT_EQ(Edit(FIELD_X)->selectedText(), QString::fromLatin1(c.text));
            QTest::keyClick(&View(), Qt::Key_Escape);
        });
    } else {
        ThenClick({150, 100});
    }
    ASSERT_TRUE(Execute(ID_INSERT_LINE));
    if (c.message) {
        EXPECT_EQ(Layer().GetCount(), 0);
        return;
    }
    EXPECT_EQ(m_messages.Ids(), std::vector<int>());
    ExpectLastLine(*this, {c.x, 10}, {150, 100}, false);
}

INSTANTIATE_TEST_SUITE_P(Texts, WholeNumberTable, ::testing::ValuesIn(WHOLE_NUMBER_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// X = -1e7 and X = 1e7 are the edges of the range of coordinates: the line between them
// is made, and Zoom All then leaves a view that shows and reads back its window.
TEST_F(PromptValueTest, ZoomAllAfterALineAcrossTheRangeOfCoordinatesKeepsTheViewUsable)
{
    for (const auto& [x, y] : {std::pair("-1e7", "0"), std::pair("10000000", "100")}) {
        Then([this, x = QString::fromLatin1(x), y = QString::fromLatin1(y)] {
            ClickInto(FIELD_X);
            QTest::keyClicks(Edit(FIELD_X), x);
            ClickInto(FIELD_Y);
            QTest::keyClicks(Edit(FIELD_Y), y);
            QTest::keyClick(Edit(FIELD_Y), Qt::Key_Return);
        });
    }
    ASSERT_TRUE(Execute(ID_INSERT_LINE));
    EXPECT_EQ(m_messages.Ids(), std::vector<int>());
    ASSERT_EQ(Layer().GetCount(), 1);
    ASSERT_TRUE(Execute(ID_VIEW_ZOOM_ALL));
    ExpectUsableView();
}

// Typed texts that give a waiting point no point are answered with the reason, and stay in
// their fields to be put right; Polygon's first point is asked as any other.
struct UnusableTyping {
    const char* name;
    std::vector<std::pair<int, QString>> typed;
    int message;
};

void PrintTo(const UnusableTyping& c, std::ostream* out) { *out << c.name; }

const UnusableTyping UNUSABLE_TYPINGS[] = {
    {"DistanceWithoutDirection", {{FIELD_R, "6"}}, IDS_POLAR_NEEDS_BOTH},
    {"DirectionWithoutDistance", {{FIELD_O, "30"}}, IDS_POLAR_NEEDS_BOTH},
    {"NoNumber", {{FIELD_X, "abc"}, {FIELD_Y, "5"}}, IDP_PARSE_REAL},
    {"TooLarge", {{FIELD_X, "1e400"}}, IDS_NUMBER_OUT_OF_RANGE},
    {"BeyondTheRangeOfCoordinates", {{FIELD_X, "1e308"}}, IDS_POINT_BEYOND_RANGE},
};

class UnusableTypingTable : public PromptValueTest, public ::testing::WithParamInterface<UnusableTyping> {};

TEST_P(UnusableTypingTable, SaysWhyAndKeepsTheTexts)
{
    const UnusableTyping& c = GetParam();
    Then([this, &c] {
        for (const auto& [field, text] : c.typed) {
            ClickInto(field);
            QTest::keyClicks(Edit(field), text);
        }
        QTest::keyClick(Edit(c.typed.back().first), Qt::Key_Return);
    });
    Then([this, &c] {
        EXPECT_EQ(m_messages.Ids(), std::vector<int>{c.message});
        for (const auto& [field, text] : c.typed)
            EXPECT_EQ(Edit(field)->text(), text) << field;
        QTest::keyClick(&View(), Qt::Key_Escape);
    });
    ASSERT_TRUE(Execute(ID_INSERT_POLYGON));
    EXPECT_EQ(Layer().GetCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Texts, UnusableTypingTable, ::testing::ValuesIn(UNUSABLE_TYPINGS),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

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

// How the user hands over the value typed into a command's Input Bar field.
enum class Handover { Ok, Return, KeypadEnter, NoSubmit, ClickIntoFieldFirst };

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
        // A request that the steps do not end fails the test instead of waiting forever.
        m_watchdog.setSingleShot(true);
        QObject::connect(&m_watchdog, &QTimer::timeout, [this] {
            ADD_FAILURE() << "a request was still waiting";
            View().CancelInput([] {});
        });
        m_watchdog.start(5000);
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
    void ThenClick(const CPoint2D& point)
    {
        Then([this, point] {
            const QPoint pixel = View().GetMapping().ModelToDevice(point);
            QTest::mouseMove(View().viewport(), pixel);
            QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, pixel);
        });
    }
    // Types each text over the value the field shows, as the user does: into a field clicked
    // first, or else into the field the keyboard reaches (Tab from one to the next).
    void ThenType(const std::vector<std::pair<int, QString>>& typed, Handover handover)
    {
        Then([this, typed, handover] {
            for (std::size_t i = 0; i < typed.size(); ++i) {
                QLineEdit* edit = Edit(typed[i].first);
                if (handover == Handover::ClickIntoFieldFirst)
                    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
                else if (i == 0)
                    edit->setFocus();
                else
                    QTest::keyClick(Edit(typed[i - 1].first), Qt::Key_Tab);
                ASSERT_TRUE(edit->hasFocus()) << typed[i].first;
                QTest::keyClicks(edit, typed[i].second);
            }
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
            case Handover::NoSubmit:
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
                                  Handover::ClickIntoFieldFirst}) {
            if (handover != Handover::NoSubmit || command.readAtPick)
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

} // namespace

#include "drawcommandtest.h"

#include "document/kestrovadoc.h"
#include "entities/entline.h"
#include "entities/entmarker.h"
#include "entities/entpline.h"
#include "foundation/apppaths.h"
#include "foundation/units.h"
#include "geometry/contour2d.h"
#include "resources/commandids.h"
#include "resources/stringids.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <ostream>

namespace {

using script::Key;
using script::LeftDown;
using script::LeftUp;
using script::RightDown;
using script::RightUp;

InputEvent Esc() { return Key(Qt::Key_Escape); }

std::array<QString, 6> RText(const char* r) { return Texts("", "", "", "", r, ""); }
std::array<QString, 6> OText(const char* o) { return Texts("", "", "", "", "", o); }

// Which of the fixture's entities the case selects.
enum class Selection { Diagonal, Square, Both };

// Checks of the layer "Part" after the command.
using LayerCheck = std::function<void(const EntityList&)>;

void ExpectLine(const CEntity& entity, double x1, double y1, double x2, double y2)
{
    ASSERT_EQ(entity.GetKind(), KIND_LINE);
    const CLine2D& line = static_cast<const CEntLine&>(entity).GetLine();
    ExpectPoint(line.GetStartPoint(), x1, y1, 1e-9);
    ExpectPoint(line.GetEndPoint(), x2, y2, 1e-9);
}

// The entities "Part" ends with: the diagonal where it went, the square and the bystander
// as they were, in their places.
LayerCheck DiagonalBecomes(double x1, double y1, double x2, double y2)
{
    return [=](const EntityList& entities) {
        ASSERT_EQ(entities.size(), 3u);
        ExpectLine(*entities[0], x1, y1, x2, y2);
        ExpectBox(entities[1]->GetExtents(), 20, 0, 30, 10);
        ExpectLine(*entities[2], 0, 20, 10, 20);
    };
}

LayerCheck Unchanged() { return DiagonalBecomes(0, 0, 10, 10); }

// Every case ends with a new closed rectangle after the fixture's three entities.
LayerCheck EnclosedBy(double xmin, double ymin, double xmax, double ymax)
{
    return [=](const EntityList& entities) {
        ASSERT_EQ(entities.size(), 4u);
        ASSERT_EQ(entities[3]->GetKind(), KIND_PLINE);
        const CContour2D& contour = *static_cast<const CEntPline&>(*entities[3]).GetContour();
        EXPECT_TRUE(contour.IsClosed());
        EXPECT_EQ(contour.GetCount(), 4);
        ExpectBox(contour.GetExtents(), xmin, ymin, xmax, ymax);
        EXPECT_EQ(entities[3]->GetLayer(), entities[0]->GetLayer());
    };
}

// The square's cut starts at the point.
LayerCheck SquareStartsAt(double x, double y)
{
    return [=](const EntityList& entities) {
        ASSERT_EQ(entities.size(), 3u);
        ASSERT_EQ(entities[1]->GetKind(), KIND_PLINE);
        const CContour2D& contour = *static_cast<const CEntPline&>(*entities[1]).GetContour();
        EXPECT_TRUE(contour.IsClosed());
        ExpectPoint(contour.GetAt(0)->GetStartPoint(), x, y, 1e-9);
        ExpectBox(contour.GetExtents(), 20, 0, 30, 10);
    };
}

class ModifyCommandTest : public DrawCommandTest {
protected:
    ModifyCommandTest()
    {
        View().AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(10, 10)));
        View().AddEntity(
            std::make_unique<CEntPline>(CKestrovaView::MakeRectangleContour(CPoint2D(20, 0), CPoint2D(30, 10))));
        View().AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 20), CPoint2D(10, 20)));
        Doc().GetUndoManager().Clear();
        Doc().SetModifiedFlag(false);
    }

    // The job every case starts from, on the layer "Part": a diagonal line and a square
    // that may be selected, and a line that never is. Undo puts new entities in their
    // places, so they are always looked up afresh.
    CEntity& Diagonal() { return *View().GetCurrentLayer()->GetEntity(0); }
    CEntity& Square() { return *View().GetCurrentLayer()->GetEntity(1); }
    std::uint16_t Tag() { return std::uint16_t(View().GetSerialNumber()); }
    void Select(Selection which)
    {
        if (which != Selection::Square)
            Diagonal().Select(true, Tag());
        if (which != Selection::Diagonal)
            Square().Select(true, Tag());
    }
    int SelectedCount() { return Doc().GetSelectedEntities(Tag()); }
};

struct ModifyCase {
    const char* name;
    int command;
    Selection selection;
    std::vector<InputEvent> events;
    LayerCheck check;
    // How many entities stay selected afterwards.
    int selectedAfter;
    std::vector<int> messages;
};

void PrintTo(const ModifyCase& c, std::ostream* os) { *os << c.name; }

class ModifyCommandTable : public ModifyCommandTest, public ::testing::WithParamInterface<ModifyCase> {};

TEST_P(ModifyCommandTable, ChangesTheSelectionAsOneUndoStep)
{
    const ModifyCase& c = GetParam();
    Select(c.selection);
    const JobState before = JobNow();

    Run(c.command, c.events);

    EXPECT_EQ(m_messages.Ids(), c.messages);
    c.check(View().GetCurrentLayer()->GetEntities());
    EXPECT_EQ(SelectedCount(), c.selectedAfter);
    EXPECT_EQ(Doc().GetTempLayer()->GetCount(), 0);
    ExpectAStepOnlyForAChange(before);
}

const ModifyCase MODIFY_CASES[] = {
    // Move: press and release give the displacement.
    {"MoveByTheDrag", ID_MODIFY_MOVE, Selection::Diagonal, {LeftDown(1, 1), LeftUp(6, 4)},
     DiagonalBecomes(5, 3, 15, 13), 0, {}},
    {"MoveWithoutDisplacement", ID_MODIFY_MOVE, Selection::Diagonal, {LeftDown(1, 1), LeftUp(1, 1)}, Unchanged(), 1,
     {}},
    {"MoveEndsOnTheRightButton", ID_MODIFY_MOVE, Selection::Diagonal, {LeftDown(1, 1), RightDown(6, 4)},
     Unchanged(), 1, {}},
    // A displacement that would carry the selection beyond the range of coordinates is
    // refused, and the selection stays; one to the range's edge is taken.
    {"MoveToTheEdgeOfTheRange", ID_MODIFY_MOVE, Selection::Diagonal, {LeftDown(10, 10), LeftUp(1e7, 1e7)},
     DiagonalBecomes(9999990, 9999990, 1e7, 1e7), 0, {}},
    {"MoveBeyondTheRangeIsRefused", ID_MODIFY_MOVE, Selection::Diagonal, {LeftDown(10, 10), LeftUp(1e7 + 1, 0)},
     Unchanged(), 1, {IDS_RESULT_BEYOND_RANGE}},

    // Rotate: about the centre by the direction of the next point or the typed angle.
    {"RotateTowardsAClick", ID_MODIFY_ROTATE, Selection::Diagonal, {LeftDown(0, 0), LeftDown(0, 7)},
     DiagonalBecomes(0, 0, -10, 10), 0, {}},
    {"RotateByATypedAngle", ID_MODIFY_ROTATE, Selection::Diagonal, {LeftDown(0, 0), Typed(OText("180"))},
     DiagonalBecomes(0, 0, -10, -10), 0, {}},
    {"RotateCancelledAtTheAngleStaysAndIsDeselected", ID_MODIFY_ROTATE, Selection::Diagonal,
     {LeftDown(3.3, 7.1), Esc()}, Unchanged(), 0, {}},
    // The right button gives no centre: the command ends there as on Esc, asking for no
    // angle.
    {"RotateRightButtonAtTheCentreEnds", ID_MODIFY_ROTATE, Selection::Diagonal, {RightUp(0, 0)}, Unchanged(), 1, {}},
    {"RotateBeyondTheRangeIsRefused", ID_MODIFY_ROTATE, Selection::Diagonal, {LeftDown(1e7, 0), Typed(OText("180"))},
     Unchanged(), 0, {IDS_RESULT_BEYOND_RANGE}},

    // Scale: about the base point by the typed factor or the distance as shown.
    {"ScaleByATypedFactor", ID_MODIFY_SCALE, Selection::Diagonal, {LeftDown(0, 0), Typed(RText("2"))},
     DiagonalBecomes(0, 0, 20, 20), 0, {}},
    {"ScaleByTheDistanceOfAClick", ID_MODIFY_SCALE, Selection::Diagonal, {LeftDown(0, 0), LeftDown(3, 4)},
     DiagonalBecomes(0, 0, 50, 50), 0, {}},
    // A factor at or below the smallest is told, and the selection stays.
    {"ScaleByTheSmallestFactorIsRefused", ID_MODIFY_SCALE, Selection::Diagonal,
     {LeftDown(0, 0), Typed(RText("0.05"))}, Unchanged(), 1, {IDS_SCALE_FACTOR_TOO_SMALL}},
    {"ScaleByAFactorBelowTheSmallestIsRefused", ID_MODIFY_SCALE, Selection::Both,
     {LeftDown(0, 0), Typed(RText("0.01"))}, Unchanged(), 2, {IDS_SCALE_FACTOR_TOO_SMALL}},
    {"ScaleByTheDistanceOfAClickBelowTheSmallestIsRefused", ID_MODIFY_SCALE, Selection::Diagonal,
     {LeftDown(0, 0), LeftDown(0.01, 0)}, Unchanged(), 1, {IDS_SCALE_FACTOR_TOO_SMALL}},
    {"ScaleJustAboveTheSmallestFactor", ID_MODIFY_SCALE, Selection::Diagonal,
     {LeftDown(0, 0), Typed(RText("0.051"))}, DiagonalBecomes(0, 0, 0.51, 0.51), 0, {}},
    {"ScaleEndsOnTheRightButton", ID_MODIFY_SCALE, Selection::Diagonal, {LeftDown(0, 0), RightUp(3, 4)},
     Unchanged(), 0, {}},
    {"ScaleRightButtonAtTheBaseEnds", ID_MODIFY_SCALE, Selection::Diagonal, {RightUp(0, 0)}, Unchanged(), 0, {}},
    {"ScaleToTheEdgeOfTheRange", ID_MODIFY_SCALE, Selection::Diagonal, {LeftDown(0, 0), Typed(RText("1e6"))},
     DiagonalBecomes(0, 0, 1e7, 1e7), 0, {}},
    {"ScaleBeyondTheRangeIsRefused", ID_MODIFY_SCALE, Selection::Diagonal, {LeftDown(0, 0), Typed(RText("1e300"))},
     Unchanged(), 1, {IDS_RESULT_BEYOND_RANGE}},

    // The mirrors: about the axis through the middle of each entity's own extents.
    {"MirrorAboutTheXAxis", ID_MODIFY_MIRROR_ABOUT_X_AXIS, Selection::Diagonal, {}, DiagonalBecomes(0, 10, 10, 0), 0,
     {}},
    {"MirrorAboutTheYAxis", ID_MODIFY_MIRROR_ABOUT_Y_AXIS, Selection::Diagonal, {}, DiagonalBecomes(10, 0, 0, 10), 0,
     {}},

    // Delete and Explode.
    {"DeleteTheSelection", ID_EDIT_DELETE, Selection::Both, {},
     [](const EntityList& entities) {
         ASSERT_EQ(entities.size(), 1u);
         ExpectLine(*entities[0], 0, 20, 10, 20);
     },
     0, {}},
    {"ExplodeTheSquareIntoItsSides", ID_MODIFY_EXPLODE, Selection::Square, {},
     [](const EntityList& entities) {
         ASSERT_EQ(entities.size(), 6u);
         ExpectLine(*entities[0], 0, 0, 10, 10);
         ExpectLine(*entities[1], 0, 20, 10, 20);
         ExpectLine(*entities[2], 20, 0, 30, 0);
         ExpectLine(*entities[3], 30, 0, 30, 10);
         ExpectLine(*entities[4], 30, 10, 20, 10);
         ExpectLine(*entities[5], 20, 10, 20, 0);
     },
     0, {}},

    // Make Enclosing Rectangle: the spacing is 10 unless a click or a typed value gives
    // another; a negative typed spacing is refused and asked again.
    {"EnclosingRectangleAfterEscIsTenAway", ID_INSERT_MAKE_ENCLOSING_RECTANGLE, Selection::Both, {Esc()},
     EnclosedBy(-10, -10, 40, 20), 0, {}},
    {"EnclosingRectangleSpacedByTheClickFromTheOrigin", ID_INSERT_MAKE_ENCLOSING_RECTANGLE, Selection::Both,
     {LeftDown(3, 4)}, EnclosedBy(-5, -5, 35, 15), 0, {}},
    {"EnclosingRectangleSpacedByATypedValue", ID_INSERT_MAKE_ENCLOSING_RECTANGLE, Selection::Diagonal,
     {Typed(RText("2"))}, EnclosedBy(-2, -2, 12, 12), 0, {}},
    {"EnclosingRectangleRefusesANegativeSpacing", ID_INSERT_MAKE_ENCLOSING_RECTANGLE, Selection::Diagonal,
     {Typed(RText("-3")), Typed(RText("1"))}, EnclosedBy(-1, -1, 11, 11), 0, {IDS_NEGATIVE_DISTANCE}},
    {"EnclosingRectangleBeyondTheRangeIsRefused", ID_INSERT_MAKE_ENCLOSING_RECTANGLE, Selection::Diagonal,
     {Typed(RText("1e300"))}, Unchanged(), 0, {IDS_RESULT_BEYOND_RANGE}},
    {"EnclosingRectangleNegativeThenEscIsTenAway", ID_INSERT_MAKE_ENCLOSING_RECTANGLE, Selection::Diagonal,
     {Typed(RText("-3")), Esc()}, EnclosedBy(-10, -10, 20, 20), 0, {IDS_NEGATIVE_DISTANCE}},

    // Cut Start Point: the closed polyline starts where the point lies on it.
    {"CutStartOnTheRightSide", ID_INSERT_CUT_START_POINT, Selection::Square, {LeftDown(30, 5)},
     SquareStartsAt(30, 5), 0, {}},
    {"CutStartEndsOnTheRightButton", ID_INSERT_CUT_START_POINT, Selection::Square, {RightUp(30, 5)},
     SquareStartsAt(20, 0), 1, {}},

    // Modify Entity: marker "1" stands for the line's end point.
    {"ModifyEntityMovesTheEndPoint", ID_MODIFY_ENTITY, Selection::Diagonal,
     {LeftDown(10.5, 10), LeftDown(20, 5), Esc()}, DiagonalBecomes(0, 0, 20, 5), 0, {}},
    {"ModifyEntityBeyondTheRangeIsRefused", ID_MODIFY_ENTITY, Selection::Diagonal,
     {LeftDown(10.5, 10), LeftDown(2e7, 5), Esc()}, Unchanged(), 0, {IDS_RESULT_BEYOND_RANGE}},
    {"ModifyEntityMovesBothPointsInTurn", ID_MODIFY_ENTITY, Selection::Diagonal,
     {LeftDown(0, 0.5), LeftDown(-5, 0), LeftDown(10, 10), LeftDown(15, 15), RightUp(0, 0)},
     DiagonalBecomes(-5, 0, 15, 15), 0, {}},
    {"ModifyEntityEndsOnTheRightButtonAtThePosition", ID_MODIFY_ENTITY, Selection::Diagonal,
     {LeftDown(10, 10), RightUp(20, 5)}, Unchanged(), 0, {}},
    {"ModifyEntityClickAwayFromTheMarkersEnds", ID_MODIFY_ENTITY, Selection::Diagonal,
     {LeftDown(100, 100)}, Unchanged(), 0, {}},
};

INSTANTIATE_TEST_SUITE_P(Commands, ModifyCommandTable, ::testing::ValuesIn(MODIFY_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// A command's normal run cut short by Esc at each of its prompts in turn: the drawing stays
// exactly as it was, with no undo step and not marked modified.
struct CancelCase {
    const char* name;
    int command;
    Selection selection;
    std::vector<InputEvent> clicks;
};

void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class ModifyCommandCancel : public ModifyCommandTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(ModifyCommandCancel, EscAtEveryPromptLeavesTheDrawingAsItWas)
{
    const CancelCase& c = GetParam();
    for (std::size_t given = 0; given < c.clicks.size(); ++given) {
        SCOPED_TRACE(given);
        Select(c.selection);
        const QByteArray before = JobBytes();
        std::vector<InputEvent> events(c.clicks.begin(), c.clicks.begin() + std::ptrdiff_t(given));
        events.push_back(Esc());
        Run(c.command, events);
        EXPECT_EQ(JobBytes(), before);
        EXPECT_TRUE(m_messages.Ids().empty());
        EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
        EXPECT_FALSE(Doc().IsModified());
    }
}

const CancelCase CANCEL_CASES[] = {
    {"Move", ID_MODIFY_MOVE, Selection::Diagonal, {LeftDown(1, 1), LeftUp(6, 4)}},
    {"Rotate", ID_MODIFY_ROTATE, Selection::Both, {LeftDown(2.3, 3.7), LeftDown(0, 7)}},
    {"Scale", ID_MODIFY_SCALE, Selection::Diagonal, {LeftDown(2, 3), LeftDown(3, 4)}},
    {"CutStartPoint", ID_INSERT_CUT_START_POINT, Selection::Square, {LeftDown(30, 5)}},
    {"ModifyEntity", ID_MODIFY_ENTITY, Selection::Diagonal, {LeftDown(10, 10), LeftDown(20, 5)}},
};

INSTANTIATE_TEST_SUITE_P(Commands, ModifyCommandCancel, ::testing::ValuesIn(CANCEL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// With the layer locked the selection keeps its shape and place, whatever the user gives,
// and a command that would change it says that the layer is locked, naming it.
struct LockedCase {
    const char* name;
    int command;
    Selection selection;
    std::vector<InputEvent> events;
    // How many entities stay selected: a command refused before it begins keeps them.
    int selectedAfter;
    std::vector<int> messages;
};

void PrintTo(const LockedCase& c, std::ostream* os) { *os << c.name; }

class ModifyCommandLocked : public ModifyCommandTest, public ::testing::WithParamInterface<LockedCase> {};

TEST_P(ModifyCommandLocked, LeavesTheLockedEntitiesAsTheyWere)
{
    const LockedCase& c = GetParam();
    Select(c.selection);
    View().GetCurrentLayer()->SetLocked(true);
    const QByteArray before = JobBytes();

    Run(c.command, c.events);

    EXPECT_EQ(JobBytes(), before);
    EXPECT_EQ(m_messages.Ids(), c.messages);
    for (const MessageRequest& message : m_messages.Messages())
        EXPECT_TRUE(message.text.contains(QStringLiteral("\"Part\""))) << message.text.toStdString();
    EXPECT_EQ(SelectedCount(), c.selectedAfter);
    EXPECT_EQ(Doc().GetTempLayer()->GetCount(), 0);
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
    EXPECT_FALSE(Doc().IsModified());
}

const std::vector<int> LOCKED = {IDS_LAYER_LOCKED};

const LockedCase LOCKED_CASES[] = {
    // Refused before they ask for anything.
    {"Move", ID_MODIFY_MOVE, Selection::Both, {}, 2, LOCKED},
    {"Rotate", ID_MODIFY_ROTATE, Selection::Both, {}, 2, LOCKED},
    {"Scale", ID_MODIFY_SCALE, Selection::Both, {}, 2, LOCKED},
    {"MirrorX", ID_MODIFY_MIRROR_ABOUT_X_AXIS, Selection::Both, {}, 2, LOCKED},
    {"MirrorY", ID_MODIFY_MIRROR_ABOUT_Y_AXIS, Selection::Both, {}, 2, LOCKED},
    {"Break", ID_MODIFY_BREAK, Selection::Both, {}, 2, LOCKED},
    {"SmoothCurve", ID_MODIFY_SMOOTH_CURVE, Selection::Square, {}, 1, LOCKED},
    {"AutoCorner", ID_MODIFY_AUTO_CORNER, Selection::Both, {}, 2, LOCKED},
    // Told at the pick of an entity to change; the boundary stays as it is anyway.
    {"Trim", ID_MODIFY_TRIM, Selection::Diagonal, {LeftDown(20, 5), Esc()}, 0, LOCKED},
    {"Extend", ID_MODIFY_EXTEND, Selection::Diagonal, {LeftDown(5, 20), Esc()}, 0, LOCKED},
    {"Fillet", ID_MODIFY_FILLET, Selection::Diagonal, {LeftDown(9, 9), LeftDown(9, 20)}, 0, LOCKED},
    {"Chamfer", ID_MODIFY_CHAMFER, Selection::Diagonal, {LeftDown(9, 9), LeftDown(9, 20)}, 0, LOCKED},
    {"FilletThroughPoint", ID_FILLET_THROUGH_POINT, Selection::Diagonal,
     {LeftDown(9, 9), LeftDown(9, 20), LeftDown(5, 15)}, 0, LOCKED},
    {"Delete", ID_EDIT_DELETE, Selection::Both, {}, 2, LOCKED},
    {"Cut", ID_EDIT_CUT, Selection::Both, {}, 2, LOCKED},
    // Shift Group moves what Select All takes, and asks for no point.
    {"ShiftGroup", ID_MODIFY_SHIFT_GROUP, Selection::Both, {}, 2, LOCKED},
    {"Explode", ID_MODIFY_EXPLODE, Selection::Square, {}, 1, LOCKED},
    // Cut Start Point asks for no point on a locked polyline.
    {"CutStartPoint", ID_INSERT_CUT_START_POINT, Selection::Square, {}, 1, LOCKED},
    // Modify Entity places no markers for a locked entity.
    {"ModifyEntity", ID_MODIFY_ENTITY, Selection::Diagonal, {}, 1, LOCKED},
};

INSTANTIATE_TEST_SUITE_P(Commands, ModifyCommandLocked, ::testing::ValuesIn(LOCKED_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// One locked layer among the selection's keeps the whole selection where it is: the
// command is refused before it changes anything.
TEST_F(ModifyCommandTest, SelectionPartlyOnALockedLayerIsNotMovedAtAll)
{
    const int layers = Doc().AddLayer(std::make_unique<CLayer>(QStringLiteral("Other"), QString(), 0, 0, 0, 0, false));
    auto line = std::make_unique<CEntLine>(CPoint2D(50, 50), CPoint2D(60, 50));
    line->RecalcExtents();
    CLayer& other = *Doc().GetLayer(layers - 1);
    other.AddEntity(std::move(line));
    other.GetEntity(0)->Select(true, Tag());
    Select(Selection::Diagonal);
    View().GetCurrentLayer()->SetLocked(true);
    Doc().SetModifiedFlag(false);
    const QByteArray before = JobBytes();

    Run(ID_MODIFY_MOVE, {});

    EXPECT_EQ(JobBytes(), before);
    ASSERT_EQ(m_messages.Ids(), std::vector<int>{IDS_LAYER_LOCKED});
    EXPECT_TRUE(m_messages.Messages().front().text.contains(QStringLiteral("\"Part\"")));
    EXPECT_EQ(SelectedCount(), 2);
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
}

// A selection of lines on "Part" and on a locked layer: each command that would change
// them all is refused whole, names the locked layer and keeps the selection; Cut writes
// no clipboard file either.
struct CommandCase {
    const char* name;
    int command;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class ModifyCommandPartlyLocked : public ModifyCommandTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(ModifyCommandPartlyLocked, ChangesNothingAndSaysWhichLayerIsLocked)
{
    QDir().mkpath(m_installation.Path(QStringLiteral("Temp")));
    const int layers = Doc().AddLayer(std::make_unique<CLayer>(QStringLiteral("Kept"), QString(), 0, 0, 0, 0, false));
    CLayer& kept = *Doc().GetLayer(layers - 1);
    kept.AddEntity(std::make_unique<CEntLine>(CPoint2D(50, 50), CPoint2D(60, 50)));
    kept.GetEntity(0)->Select(true, Tag());
    kept.SetLocked(true);
    Select(Selection::Diagonal);
    Doc().SetModifiedFlag(false);
    const QByteArray before = JobBytes();

    Run(GetParam().command, {});

    EXPECT_EQ(JobBytes(), before);
    ASSERT_EQ(m_messages.Ids(), std::vector<int>{IDS_LAYER_LOCKED});
    EXPECT_TRUE(m_messages.Messages().front().text.contains(QStringLiteral("\"Kept\"")));
    EXPECT_EQ(SelectedCount(), 2);
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_FALSE(QFile::exists(g_appPaths.GetClipboardFile()));
}

INSTANTIATE_TEST_SUITE_P(Commands, ModifyCommandPartlyLocked,
                         ::testing::Values(CommandCase{"Move", ID_MODIFY_MOVE}, CommandCase{"Delete", ID_EDIT_DELETE},
                                           CommandCase{"Cut", ID_EDIT_CUT},
                                           CommandCase{"ShiftGroup", ID_MODIFY_SHIFT_GROUP}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModifyCommandTest, ScaleReadsTheTypedFactorInTheDisplayUnit)
{
    SetUnitsByName(QStringLiteral("cm"), QString());
    Select(Selection::Diagonal);
    Run(ID_MODIFY_SCALE, {LeftDown(0, 0), Typed(RText("2"))});
    ResetUnitSettings();
    DiagonalBecomes(0, 0, 20, 20)(View().GetCurrentLayer()->GetEntities());
}

// The first selected entity lies on the edge layer, hidden: the rectangle goes there too.
TEST_F(ModifyCommandTest, EnclosingRectangleGoesToTheLayerOfTheFirstSelectedEntityWithItsProperties)
{
    const int vector = Doc().FindLayer(VECTOR_LAYER_NAME);
    Doc().GetLayer(vector)->SetVisible(false);
    auto line = std::make_unique<CEntLine>(CPoint2D(100, 100), CPoint2D(110, 105));
    line->GetProp().Set(3, 2, 1);
    CEntity* other = line.get();
    Doc().GetLayer(vector)->AddEntity(std::move(line));
    other->Select(true, Tag());
    Diagonal().Select(true, Tag());

    Run(ID_INSERT_MAKE_ENCLOSING_RECTANGLE, {Esc()});

    const EntityList& entities = Doc().GetLayer(vector)->GetEntities();
    ASSERT_EQ(entities.size(), 2u);
    ASSERT_EQ(entities[1]->GetKind(), KIND_PLINE);
    ExpectBox(entities[1]->GetExtents(), -10, -10, 120, 115);
    EXPECT_EQ(entities[1]->GetProp().GetColor(), 3);
    EXPECT_EQ(entities[1]->GetProp().GetWidth(), 2);
    EXPECT_EQ(entities[1]->GetProp().GetStyle(), 1);
    EXPECT_EQ(View().GetCurrentLayer()->GetCount(), 3);
}

TEST_F(ModifyCommandTest, EnclosingRectangleWithoutSelectionAsksNothing)
{
    // The menu keeps it disabled; the handler itself adds nothing either.
    View().OnInsertMakeEnclosingRectangle();
    EXPECT_EQ(m_input.Endings(), 0);
    Unchanged()(View().GetCurrentLayer()->GetEntities());
}

// The temporary layer also holds an imported point list (and may hold markers of its
// own): Modify Entity takes away only the markers it placed, and never moves another's.
TEST_F(ModifyCommandTest, ModifyEntityKeepsWhatTheTemporaryLayerHeldBefore)
{
    CLayer& temp = *Doc().GetTempLayer();
    auto imported = std::make_unique<CEntPline>(CKestrovaView::MakeRectangleContour(CPoint2D(50, 50), CPoint2D(60, 60)));
    temp.AddEntity(std::move(imported));
    temp.AddEntity(std::make_unique<CEntMarker>(CPoint2D(5, 5), 0));
    const int current = View().GetCurrentLayerIndex();
    Select(Selection::Diagonal);
    const JobState before = JobNow();

    // The first pick finds the foreign marker, which is passed over; then marker "1".
    Run(ID_MODIFY_ENTITY, {LeftDown(5, 5), LeftDown(10, 10), LeftDown(12, 12), Esc()});

    ASSERT_EQ(temp.GetCount(), 2);
    EXPECT_EQ(temp.GetEntity(0)->GetKind(), KIND_PLINE);
    ASSERT_EQ(temp.GetEntity(1)->GetKind(), KIND_MARKER);
    ExpectPoint(temp.GetEntity(1)->GetRefPoint(), 5, 5);
    EXPECT_EQ(View().GetCurrentLayerIndex(), current);
    DiagonalBecomes(0, 0, 12, 12)(View().GetCurrentLayer()->GetEntities());
    ExpectAStepOnlyForAChange(before);
}

TEST_F(ModifyCommandTest, ModifyEntityShowsAMarkerPerEditPointNamedByIndex)
{
    Select(Selection::Diagonal);
    std::vector<QString> names;
    std::vector<CPoint2D> points;
    Run(ID_MODIFY_ENTITY, {script::Act([&] {
                               for (const auto& entity : Doc().GetTempLayer()->GetEntities()) {
                                   names.push_back(entity->GetName());
                                   points.push_back(entity->GetRefPoint());
                               }
                           }),
                           Esc()});
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("0"), QStringLiteral("1")}));
    ASSERT_EQ(points.size(), 2u);
    ExpectPoint(points[1], 10, 10);
}

TEST_F(ModifyCommandTest, UpdateHandlersFollowTheSelection)
{
    const CCommandRoute route({&View()});
    const int needSelection[] = {ID_MODIFY_MOVE,
                                 ID_MODIFY_ROTATE,
                                 ID_MODIFY_SCALE,
                                 ID_MODIFY_MIRROR_ABOUT_X_AXIS,
                                 ID_MODIFY_MIRROR_ABOUT_Y_AXIS,
                                 ID_EDIT_DELETE,
                                 ID_MODIFY_EXPLODE,
                                 ID_INSERT_MAKE_ENCLOSING_RECTANGLE};
    for (int id : needSelection)
        EXPECT_FALSE(route.Update(id).IsEnabled()) << id;
    EXPECT_FALSE(route.Update(ID_MODIFY_ENTITY).IsEnabled());
    EXPECT_FALSE(route.Update(ID_INSERT_CUT_START_POINT).IsEnabled());

    Select(Selection::Diagonal);
    for (int id : needSelection)
        EXPECT_TRUE(route.Update(id).IsEnabled()) << id;
    EXPECT_TRUE(route.Update(ID_MODIFY_ENTITY).IsEnabled());
    // The one selected entity is no closed polyline.
    EXPECT_FALSE(route.Update(ID_INSERT_CUT_START_POINT).IsEnabled());

    Select(Selection::Both);
    for (int id : needSelection)
        EXPECT_TRUE(route.Update(id).IsEnabled()) << id;
    EXPECT_FALSE(route.Update(ID_MODIFY_ENTITY).IsEnabled());
    EXPECT_FALSE(route.Update(ID_INSERT_CUT_START_POINT).IsEnabled());

    Diagonal().Select(false, Tag());
    EXPECT_TRUE(route.Update(ID_INSERT_CUT_START_POINT).IsEnabled());
}

} // namespace

/*
 * Table-driven tests of the view's drawing commands. Each case runs one command against a scripted
 * list of input events: clicks, moves, typed Input Bar texts and Esc. It then checks the messages
 * shown, the single entity added to the current layer (or an unchanged job), and that an undo step
 * exists only when the job changed. A second table cuts each command short with Esc at each of its
 * prompts and expects no trace. The remaining tests cover the current and locked layers, the
 * clearing of the selection, the rectangle outline and which Insert menu commands are enabled.
 */
#include "drawcommandtest.h"

#include "document/kestrovadoc.h"
#include "entities/entarc.h"
#include "entities/entline.h"
#include "entities/entmarker.h"
#include "entities/entpline.h"
#include "geometry/arc2d.h"
#include "geometry/contour2d.h"
#include "resources/commandids.h"
#include "resources/stringids.h"

#include <cmath>
#include <numbers>
#include <ostream>

namespace {

using script::Key;
using script::LeftDown;
using script::Move;
using script::RightUp;

InputEvent Esc() { return Key(Qt::Key_Escape); }

// Only the fifth of the six Input Bar fields is filled; the circle cases read it as the radius R,
// as in CircleRadiusTyped, where "7" gives radius 7.
std::array<QString, 6> RadiusText(const char* r)
{
    return {QString(), QString(), QString(), QString(), QString::fromLatin1(r), QString()};
}

// The coordinates are captured by value because the check runs after this function has returned;
// ASSERT_EQ on the kind returns from the lambda, so an entity of another kind is never cast.
EntityCheck IsMarker(double x, double y)
{
    return [=](const CEntity& entity) {
        ASSERT_EQ(entity.GetKind(), KIND_MARKER);
        ExpectPoint(entity.GetRefPoint(), x, y);
        EXPECT_EQ(static_cast<const CEntMarker&>(entity).GetMarkerId(), 0);
    };
}

// The default tolerance of 1e-9 suits entities built straight from clicks; the fitted Line N
// Points cases pass a looser tolerance.
EntityCheck IsLine(double x1, double y1, double x2, double y2, double tolerance = 1e-9)
{
    return [=](const CEntity& entity) {
        ASSERT_EQ(entity.GetKind(), KIND_LINE);
        const CLine2D& line = static_cast<const CEntLine&>(entity).GetLine();
        ExpectPoint(line.GetStartPoint(), x1, y1, tolerance);
        ExpectPoint(line.GetEndPoint(), x2, y2, tolerance);
    };
}

// The angles are in degrees, and a clockwise arc has a negative included angle: ArcClockwise
// starts at 180 and includes -180.
EntityCheck IsArc(double cx, double cy, double radius, double start, double included, double tolerance = 1e-6)
{
    return [=](const CEntity& entity) {
        ASSERT_EQ(entity.GetKind(), KIND_ARC);
        const CArc2D& arc = static_cast<const CEntArc&>(entity).GetArc();
        ExpectPoint(arc.GetCentre(), cx, cy, tolerance);
        EXPECT_NEAR(arc.GetRadius(), radius, tolerance);
        EXPECT_NEAR(arc.GetStartAngle(), start, tolerance);
        EXPECT_NEAR(arc.GetIncludedAngle(), included, tolerance);
    };
}

// Any full circle: after a refusal the fit takes every point given, so only its kind is
// fixed.
EntityCheck IsSomeCircle()
{
    return [](const CEntity& entity) {
        ASSERT_EQ(entity.GetKind(), KIND_ARC);
        EXPECT_TRUE(static_cast<const CEntArc&>(entity).GetArc().IsFullCircle());
    };
}

// A polyline of lines through the corners in order.
EntityCheck IsPlineThrough(std::vector<CPoint2D> corners)
{
    // A closed outline repeats its first corner at the end, so five corners describe four
    // segments; segment i must run from corners[i] to corners[i + 1].
    return [=](const CEntity& entity) {
        ASSERT_EQ(entity.GetKind(), KIND_PLINE);
        const CContour2D& contour = *static_cast<const CEntPline&>(entity).GetContour();
        ASSERT_EQ(contour.GetCount(), int(corners.size()) - 1);
        for (int i = 0; i < contour.GetCount(); ++i) {
            EXPECT_EQ(contour.GetAt(i)->GetKind(), 1) << i;
            ExpectPoint(contour.GetAt(i)->GetStartPoint(), corners[std::size_t(i)].x, corners[std::size_t(i)].y);
            ExpectPoint(contour.GetAt(i)->GetEndPoint(), corners[std::size_t(i) + 1].x, corners[std::size_t(i) + 1].y);
        }
    };
}

// A point on the circle of radius 10 about the origin, at the angle in degrees.
InputEvent OnCircle(double degrees, bool rightButton = false)
{
    // The point is 10 * (cos a, sin a), so 90 degrees gives about (0, 10); with rightButton the
    // point comes as a right button release, which the N-point commands take as their last point.
    const double a = degrees * std::numbers::pi / 180.0;
    const double x = 10.0 * std::cos(a);
    const double y = 10.0 * std::sin(a);
    return rightButton ? RightUp(x, y) : LeftDown(x, y);
}

// One row of the table: a name for the test, the command, the scripted input, a check on the added
// entity (null when nothing is added) and the message ids expected in order.
struct DrawCase {
    const char* name;
    int command;
    std::vector<InputEvent> events;
    // No check: the command adds nothing.
    EntityCheck check;
    std::vector<int> messages;
};

// Lets gtest print a failing case by its name.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class DrawCommandTable : public DrawCommandTest, public ::testing::WithParamInterface<DrawCase> {};

// Messages are compared whole, so an unexpected message fails the case. When a check is given,
// exactly one entity must be added and the last entity of the current layer is checked; otherwise
// the job's bytes must not change at all.
TEST_P(DrawCommandTable, AddsItsEntityToTheCurrentLayerAsOneUndoStep)
{
    const DrawCase& c = GetParam();
    const JobState before = JobNow();
    const int count = Doc().GetEntityCount();

    Run(c.command, c.events);

    EXPECT_EQ(m_messages.Ids(), c.messages);
    if (c.check) {
        ASSERT_EQ(Doc().GetEntityCount(), count + 1);
        ASSERT_FALSE(CurrentEntities().empty());
        c.check(*CurrentEntities().back());
    } else {
        EXPECT_EQ(JobBytes(), before.bytes);
    }
    ExpectAStepOnlyForAChange(before);
}

// Worked cases: LineToATypedDisplacement adds (5, -2) to (10, 10) and ends at (15, 8). In
// ArcAsksAgainForAThirdPointOnTheLine, (40, 0) and then (-5, 0) are both on the line through (0,
// 0) and (20, 0) and are refused; (10, 10) gives the circle of centre (10, 0) and radius 10, from
// 180 degrees at (0, 0) round through 0 to 90, 270 degrees in all. In
// RectangleOfEqualYIsAskedAgain, a y difference of 0.0005 still counts as no area.
const DrawCase DRAW_CASES[] = {
    // Marker: one click, the right button too.
    {"MarkerAtTheClick", ID_INSERT_MARKER, {Move(3, 3), LeftDown(10, 20)}, IsMarker(10, 20), {}},
    {"MarkerAtTheRightButton", ID_INSERT_MARKER, {RightUp(5, 6)}, IsMarker(5, 6), {}},
    {"MarkerAtATypedPoint", ID_INSERT_MARKER, {Typed(Texts("7", "8", "", "", "", ""))}, IsMarker(7, 8), {}},

    // Line: two points, the second not by the right button nor on the first.
    {"LineBetweenTwoClicks", ID_INSERT_LINE, {LeftDown(0, 0), Move(10, 10), LeftDown(30, 40)}, IsLine(0, 0, 30, 40),
     {}},
    {"LineToATypedDisplacement", ID_INSERT_LINE, {LeftDown(10, 10), Typed(Texts("", "", "5", "-2", "", ""))},
     IsLine(10, 10, 15, 8), {}},
    {"LineRefusesTheRightButton", ID_INSERT_LINE, {LeftDown(0, 0), RightUp(5, 5)}, nullptr, {}},
    {"LineOfNoLengthIsNone", ID_INSERT_LINE, {LeftDown(1, 1), LeftDown(1, 1)}, nullptr, {}},

    // Arc 3 Points: from the first point through the second to the third.
    {"ArcCounterClockwise", ID_INSERT_ARC_3POINTS, {LeftDown(10, 0), LeftDown(0, 10), LeftDown(-10, 0)},
     IsArc(0, 0, 10, 0, 180), {}},
    {"ArcClockwise", ID_INSERT_ARC_3POINTS, {LeftDown(-10, 0), LeftDown(0, 10), LeftDown(10, 0)},
     IsArc(0, 0, 10, 180, -180), {}},
    {"ArcAsksAgainForAThirdPointOnTheLine",
     ID_INSERT_ARC_3POINTS,
     {LeftDown(0, 0), LeftDown(20, 0), LeftDown(40, 0), LeftDown(-5, 0), LeftDown(10, 10)},
     IsArc(10, 0, 10, 180, 270),
     {IDS_POINTS_ON_ONE_LINE, IDS_POINTS_ON_ONE_LINE}},
    {"ArcSecondPointOnTheFirstIsNone", ID_INSERT_ARC_3POINTS, {LeftDown(5, 5), LeftDown(5, 5)}, nullptr, {}},
    {"ArcThirdPointOnTheFirstIsNone", ID_INSERT_ARC_3POINTS, {LeftDown(0, 0), LeftDown(5, 5), LeftDown(0, 0)},
     nullptr, {}},
    {"ArcThirdPointOnTheSecondIsNone", ID_INSERT_ARC_3POINTS, {LeftDown(0, 0), LeftDown(5, 5), LeftDown(5, 5)},
     nullptr, {}},
    {"ArcEndsOnTheRightButton", ID_INSERT_ARC_3POINTS, {LeftDown(0, 0), LeftDown(5, 5), RightUp(10, 0)}, nullptr,
     {}},

    // Circle 3 Points: the whole circle through the three, from 0 degrees.
    {"CircleThroughThreePoints", ID_INSERT_CIRCLE_3POINTS, {LeftDown(10, 0), LeftDown(0, 10), LeftDown(-10, 0)},
     IsArc(0, 0, 10, 0, 360), {}},
    {"CircleThroughClockwisePoints", ID_INSERT_CIRCLE_3POINTS, {LeftDown(-10, 0), LeftDown(0, 10), LeftDown(10, 0)},
     IsArc(0, 0, 10, 0, 360), {}},
    {"CircleAsksAgainForAThirdPointOnTheLine",
     ID_INSERT_CIRCLE_3POINTS,
     {LeftDown(0, 0), LeftDown(10, 10), LeftDown(20, 20), LeftDown(20, 0)},
     IsArc(10, 0, 10, 0, 360),
     {IDS_POINTS_ON_ONE_LINE}},
    {"CircleThirdPointOnTheSecondIsNone", ID_INSERT_CIRCLE_3POINTS, {LeftDown(0, 0), LeftDown(5, 5), LeftDown(5, 5)},
     nullptr, {}},

    // Circle Center-Radius: the radius from a second point or the Input Bar's R.
    {"CircleRadiusFromAClick", ID_INSERT_CIRCLE_CENTER_RADIUS, {LeftDown(5, 5), Move(6, 6), LeftDown(8, 9)},
     IsArc(5, 5, 5, 0, 360), {}},
    {"CircleRadiusTyped", ID_INSERT_CIRCLE_CENTER_RADIUS, {LeftDown(5, 5), Typed(RadiusText("7"))},
     IsArc(5, 5, 7, 0, 360), {}},
    {"CircleRadiusOnTheCentreIsAskedAgain", ID_INSERT_CIRCLE_CENTER_RADIUS,
     {LeftDown(5, 5), LeftDown(5, 5), LeftDown(5, 8)}, IsArc(5, 5, 3, 0, 360), {IDS_RADIUS_NOT_POSITIVE}},
    {"CircleRadiusTypedZeroIsAskedAgain", ID_INSERT_CIRCLE_CENTER_RADIUS,
     {LeftDown(5, 5), Typed(RadiusText("0")), Typed(RadiusText("2"))}, IsArc(5, 5, 2, 0, 360),
     {IDS_RADIUS_NOT_POSITIVE}},
    {"CircleRadiusTypedNegativeIsAskedAgain", ID_INSERT_CIRCLE_CENTER_RADIUS,
     {LeftDown(5, 5), Typed(RadiusText("-4")), LeftDown(9, 5)}, IsArc(5, 5, 4, 0, 360), {IDS_NEGATIVE_DISTANCE}},
    {"CircleRadiusEndsOnTheRightButton", ID_INSERT_CIRCLE_CENTER_RADIUS, {LeftDown(5, 5), RightUp(9, 5)}, nullptr,
     {}},

    // Line N Points: the line fitted through the points, from the first to the last.
    {"LineNTwoClicksThenEsc", ID_INSERT_LINE_NPOINTS, {LeftDown(0, 0), LeftDown(30, 40), Esc()},
     IsLine(0, 0, 30, 40), {}},
    {"LineNOneClickThenEsc", ID_INSERT_LINE_NPOINTS, {LeftDown(0, 0), Esc()}, nullptr, {}},
    {"LineNEndsWithTheRightButtonPoint", ID_INSERT_LINE_NPOINTS, {LeftDown(0, 0), LeftDown(5, 5), RightUp(10, 10)},
     IsLine(0, 0, 10, 10, 1e-5), {}},
    {"LineNFitsBetweenTheEnds", ID_INSERT_LINE_NPOINTS,
     {LeftDown(0, 1), LeftDown(10, -1), LeftDown(20, -1), LeftDown(30, 1), Esc()}, IsLine(0, 0, 30, 0, 1e-4),
     {}},
    {"LineNIgnoresARepeatedClick", ID_INSERT_LINE_NPOINTS, {LeftDown(0, 0), LeftDown(0, 0), Esc()}, nullptr, {}},
    {"LineNBackToTheFirstPointIsNone", ID_INSERT_LINE_NPOINTS, {LeftDown(0, 0), LeftDown(5, 0), RightUp(0, 0)},
     nullptr, {}},

    // Arc N Points and Circle N Points: three different points at least, fitted.
    {"ArcNOnAQuarterCircle", ID_INSERT_ARC_NPOINTS,
     {OnCircle(0), OnCircle(22.5), OnCircle(45), OnCircle(67.5), OnCircle(90, true)}, IsArc(0, 0, 10, 0, 90), {}},
    {"ArcNThreePointsThenEsc", ID_INSERT_ARC_NPOINTS, {OnCircle(90), OnCircle(180), OnCircle(270), Esc()},
     IsArc(0, 0, 10, 90, 180), {}},
    {"ArcNIgnoresARepeatedClick", ID_INSERT_ARC_NPOINTS, {OnCircle(0), OnCircle(0), OnCircle(90), Esc()}, nullptr,
     {}},
    {"ArcNOnOneLineAsksForMore", ID_INSERT_ARC_NPOINTS,
     {LeftDown(0, 0), LeftDown(10, 0), RightUp(20, 0), LeftDown(10, 10), Esc()},
     [](const CEntity& entity) { EXPECT_EQ(entity.GetKind(), KIND_ARC); }, {IDS_POINTS_ON_ONE_LINE}},
    {"ArcNOnOneLineThenEscIsNone", ID_INSERT_ARC_NPOINTS, {LeftDown(0, 0), LeftDown(10, 0), LeftDown(20, 0), Esc()},
     nullptr, {}},
    {"CircleNThroughFourPoints", ID_INSERT_CIRCLE_NPOINTS,
     {LeftDown(10, 5), LeftDown(5, 10), LeftDown(0, 5), RightUp(5, 0)}, IsArc(5, 5, 5, 0, 360), {}},
    {"CircleNTwoPointsIsNone", ID_INSERT_CIRCLE_NPOINTS, {LeftDown(10, 5), RightUp(5, 10)}, nullptr, {}},
    {"CircleNOnOneLineAsksForMore", ID_INSERT_CIRCLE_NPOINTS,
     {LeftDown(0, 0), LeftDown(10, 10), RightUp(20, 20), RightUp(20, 0)}, IsSomeCircle(), {IDS_POINTS_ON_ONE_LINE}},
    {"CircleNOnOneLineThenEscIsNone", ID_INSERT_CIRCLE_NPOINTS,
     {LeftDown(0, 0), LeftDown(10, 10), LeftDown(20, 20), Esc()}, nullptr, {}},

    // Rectangle: the closed outline of the two corners, counter-clockwise from the lower
    // left, whatever corners were given.
    {"RectangleFromTwoCorners", ID_INSERT_RECTANGLE, {LeftDown(10, 20), Move(3, 3), LeftDown(0, 0)},
     IsPlineThrough({{0, 0}, {10, 0}, {10, 20}, {0, 20}, {0, 0}}), {}},
    {"RectangleOfEqualXIsAskedAgain", ID_INSERT_RECTANGLE, {LeftDown(0, 0), LeftDown(0, 10), LeftDown(5, 10)},
     IsPlineThrough({{0, 0}, {5, 0}, {5, 10}, {0, 10}, {0, 0}}), {IDS_RECTANGLE_WITHOUT_AREA}},
    {"RectangleOfEqualYIsAskedAgain", ID_INSERT_RECTANGLE, {LeftDown(0, 0), LeftDown(-8, 0.0005), LeftDown(-8, -2)},
     IsPlineThrough({{-8, -2}, {0, -2}, {0, 0}, {-8, 0}, {-8, -2}}), {IDS_RECTANGLE_WITHOUT_AREA}},
    {"RectangleOnTheFirstCornerIsNone", ID_INSERT_RECTANGLE, {LeftDown(4, 4), LeftDown(4, 4)}, nullptr, {}},
    {"RectangleEndsOnTheRightButton", ID_INSERT_RECTANGLE, {LeftDown(4, 4), RightUp(8, 8)}, nullptr, {}},

    // Free Hand: lines through two points or more; C closes the chain on the first point.
    {"FreeHandOneClickThenEscIsNone", ID_INSERT_FREE_HAND, {LeftDown(0, 0), Esc()}, nullptr, {}},
    {"FreeHandTwoPointsAreALine", ID_INSERT_FREE_HAND, {LeftDown(0, 0), RightUp(10, 0)}, IsLine(0, 0, 10, 0), {}},
    {"FreeHandClosedWithC", ID_INSERT_FREE_HAND,
     {LeftDown(0, 0), LeftDown(10, 0), LeftDown(10, 10), Key(Qt::Key_C), Esc()},
     IsPlineThrough({{0, 0}, {10, 0}, {10, 10}, {0, 0}}), {}},
    {"FreeHandGoesOnAfterC", ID_INSERT_FREE_HAND,
     {LeftDown(0, 0), LeftDown(10, 0), LeftDown(10, 10), Key(Qt::Key_C), RightUp(-5, 5)},
     IsPlineThrough({{0, 0}, {10, 0}, {10, 10}, {0, 0}, {-5, 5}}), {}},
    {"FreeHandIgnoresARepeatedClick", ID_INSERT_FREE_HAND,
     {LeftDown(0, 0), LeftDown(5, 0), LeftDown(5, 0), RightUp(5, 5)}, IsPlineThrough({{0, 0}, {5, 0}, {5, 5}}), {}},
};

// Each instantiated test is named after its case, so the names must be unique and usable as gtest
// names.
INSTANTIATE_TEST_SUITE_P(Commands, DrawCommandTable, ::testing::ValuesIn(DRAW_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// A command's normal run, cut short by Esc at each of its prompts in turn.
struct CancelCase {
    // Used only as the test's printed name.
    const char* name;
    int command;
    // The command's complete input in order; the test replays only a prefix of it.
    std::vector<InputEvent> clicks;
    // Esc after this many clicks or more still adds the entity (the N-point commands keep
    // what was given).
    std::size_t keptFrom;
};

void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class DrawCommandCancel : public DrawCommandTest, public ::testing::WithParamInterface<CancelCase> {};

// For each count of clicks from 0 up to keptFrom - 1, the first clicks are replayed and then Esc.
// For Line, with keptFrom 2, that is Esc alone and then one click and Esc. Every run must leave
// the job's bytes, the messages, the undo history and the modified flag as they were, so each run
// starts from the same state.
TEST_P(DrawCommandCancel, EscAtEveryPromptAddsNothingAndLeavesNoTrace)
{
    const CancelCase& c = GetParam();
    for (std::size_t given = 0; given < c.keptFrom; ++given) {
        SCOPED_TRACE(given);
        const QByteArray before = JobBytes();
        // The prefix is copied so that Esc can be appended without changing the case.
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
    {"Marker", ID_INSERT_MARKER, {LeftDown(1, 1)}, 1},
    {"Line", ID_INSERT_LINE, {LeftDown(0, 0), LeftDown(5, 5)}, 2},
    {"Arc3Points", ID_INSERT_ARC_3POINTS, {LeftDown(10, 0), LeftDown(0, 10), LeftDown(-10, 0)}, 3},
    {"Circle3Points", ID_INSERT_CIRCLE_3POINTS, {LeftDown(10, 0), LeftDown(0, 10), LeftDown(-10, 0)}, 3},
    {"CircleCenterRadius", ID_INSERT_CIRCLE_CENTER_RADIUS, {LeftDown(0, 0), LeftDown(5, 0)}, 2},
    {"LineNPoints", ID_INSERT_LINE_NPOINTS, {LeftDown(0, 0), LeftDown(5, 5)}, 2},
    {"ArcNPoints", ID_INSERT_ARC_NPOINTS, {OnCircle(0), OnCircle(45), OnCircle(90)}, 3},
    {"CircleNPoints", ID_INSERT_CIRCLE_NPOINTS, {OnCircle(0), OnCircle(45), OnCircle(90)}, 3},
    {"Rectangle", ID_INSERT_RECTANGLE, {LeftDown(0, 0), LeftDown(5, 5)}, 2},
    {"FreeHand", ID_INSERT_FREE_HAND, {LeftDown(0, 0), LeftDown(5, 5)}, 2},
};

INSTANTIATE_TEST_SUITE_P(Commands, DrawCommandCancel, ::testing::ValuesIn(CANCEL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The current layer is switched to the vector layer; one entity in that layer and one in the whole
// job show that the line went there and nowhere else.
TEST_F(DrawCommandTest, EntitiesGoToTheCurrentLayer)
{
    const int vector = Doc().FindLayer(VECTOR_LAYER_NAME);
    ASSERT_GE(vector, 0);
    View().SetCurrentLayerIndex(vector);
    Run(ID_INSERT_LINE, {LeftDown(0, 0), LeftDown(5, 5)});
    ASSERT_EQ(Doc().GetLayer(vector)->GetEntities().size(), 1u);
    EXPECT_EQ(Doc().GetEntityCount(), 1);
}

// A locked layer keeps its entities from being picked and changed, not from being drawn on:
// the drawing commands add to a locked current layer without a word.
TEST_F(DrawCommandTest, DrawingCommandsAddToALockedCurrentLayer)
{
    View().GetCurrentLayer()->SetLocked(true);
    const struct {
        int command;
        std::vector<InputEvent> events;
        int kind;
    } cases[] = {
        {ID_INSERT_MARKER, {LeftDown(10, 20)}, KIND_MARKER},
        {ID_INSERT_LINE, {LeftDown(0, 0), LeftDown(30, 40)}, KIND_LINE},
        {ID_INSERT_CIRCLE_CENTER_RADIUS, {LeftDown(0, 0), LeftDown(10, 0)}, KIND_ARC},
        {ID_INSERT_ARC_3POINTS, {LeftDown(10, 0), LeftDown(0, 10), LeftDown(-10, 0)}, KIND_ARC},
        {ID_INSERT_RECTANGLE, {LeftDown(0, 0), LeftDown(20, 10)}, KIND_PLINE},
    };
    // Each command must add exactly one entity, so the expected size grows by one per case.
    int count = 0;
    for (const auto& c : cases) {
        Run(c.command, c.events);
        ASSERT_EQ(int(CurrentEntities().size()), ++count) << c.command;
        EXPECT_EQ(CurrentEntities().back()->GetKind(), c.kind) << c.command;
    }
    EXPECT_EQ(m_messages.Ids(), std::vector<int>());
}

// Each pass adds another line, selects all with the view's tag and runs the command with Esc
// alone. The selection must already be cleared, although nothing was drawn.
TEST_F(DrawCommandTest, TheThreePointCommandsAndTheMarkerTakeTheSelectionOff)
{
    for (int command : {ID_INSERT_MARKER, ID_INSERT_ARC_3POINTS, ID_INSERT_CIRCLE_3POINTS}) {
        // The view's serial number, cut to 16 bits, is the tag under which this view's selection
        // is kept.
        const auto tag = std::uint16_t(View().GetSerialNumber());
        View().AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(50, 50)));
        Doc().SelectAll(tag, true);
        ASSERT_GT(Doc().GetSelectedEntities(tag), 0);
        Run(command, {Esc()});
        EXPECT_EQ(Doc().GetSelectedEntities(tag), 0) << command;
    }
}

// The modified flag is cleared first, so the check shows that AddLineEntity itself marks the job.
TEST_F(DrawCommandTest, AddLineEntityAddsTheLineAndMarksTheJob)
{
    Doc().SetModifiedFlag(false);
    View().AddLineEntity(CPoint2D(1, 2), CPoint2D(3, 4));
    ASSERT_EQ(CurrentEntities().size(), 1u);
    IsLine(1, 2, 3, 4)(*CurrentEntities().back());
    EXPECT_TRUE(Doc().IsModified());
}

// Both diagonals, each given in both orders, must give the same four segments from the lower left
// corner (0, 0) counter-clockwise to (4, 0), (4, 3) and (0, 3) and back, a closed contour with
// extents (0, 0) to (4, 3).
TEST(MakeRectangleContour, EveryPairOfOppositeCornersGivesTheSameClosedOutline)
{
    const CPoint2D corners[][2] = {{{0, 0}, {4, 3}}, {{4, 3}, {0, 0}}, {{0, 3}, {4, 0}}, {{4, 0}, {0, 3}}};
    for (const auto& pair : corners) {
        const auto contour = CKestrovaView::MakeRectangleContour(pair[0], pair[1]);
        ASSERT_EQ(contour->GetCount(), 4);
        const CPoint2D expected[] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}};
        for (int i = 0; i < 4; ++i) {
            ExpectPoint(contour->GetAt(i)->GetStartPoint(), expected[i].x, expected[i].y);
            ExpectPoint(contour->GetAt(i)->GetEndPoint(), expected[i + 1].x, expected[i + 1].y);
        }
        EXPECT_TRUE(contour->IsClosed());
        ExpectBox(contour->GetExtents(), 0, 0, 4, 3);
    }
}

TEST_F(DrawCommandTest, InsertMenuCommandsAreEnabledAndTheUnbuiltOnesAreNot)
{
    // The first list must be enabled through the view's route and the second disabled.
    const CCommandRoute route({&View()});
    for (int id : {ID_INSERT_MARKER, ID_INSERT_LINE, ID_INSERT_ARC_3POINTS, ID_INSERT_CIRCLE_CENTER_RADIUS,
                   ID_INSERT_CIRCLE_3POINTS, ID_INSERT_LINE_NPOINTS, ID_INSERT_ARC_NPOINTS, ID_INSERT_CIRCLE_NPOINTS,
                   ID_INSERT_RECTANGLE, ID_INSERT_FREE_HAND})
        EXPECT_TRUE(route.Update(id).IsEnabled()) << id;
    for (int id : {ID_INSERT_PARALLELOGRAM, ID_INSERT_TRAPEZIUM, ID_INSERT_POLYLINE, ID_INSERT_CONSTRUCTION_POINT,
                   ID_INSERT_CONSTRUCTION_LINES})
        EXPECT_FALSE(route.Update(id).IsEnabled()) << id;
}

} // namespace

/*
 * Tests the ellipse, polygon, spline and trace commands through scripted input. Each ShapeRun
 * names a command, its steps, an optional check of the added entity, and the messages it expects.
 * Script turns the steps into queued input: a TypeR becomes an action that only fills the Input
 * Bar's R field, while a SubmitR submits the bar with R alone filled. The parameterised test runs
 * the command and accepts as leftovers only the notices that submissions post. It then compares
 * messages and checks either the new entity or a byte-identical job archive, and confirms that the
 * Input Bar is back to its plain state. TraceCommand puts an edge polyline on the vector layer for
 * the trace tests.
 */
#include "shapecommandtest.h"

#include "entities/entellipse.h"
#include "entities/entpline.h"
#include "entities/entpolygon.h"
#include "entities/entspline.h"
#include "geometry/contour2d.h"
#include "resources/commandids.h"
#include "resources/stringids.h"

#include <QLabel>
#include <QLineEdit>

#include <variant>
#include <vector>

namespace {

using script::Key;
using script::LeftDown;
using script::Move;
using script::RightUp;

// One step of a scripted command: an event, or the user typing into the Input Bar's R
// field (the command's own value) or submitting the bar with R filled.
struct TypeR {
    // Text put into R without submitting; the command reads it at its next click, as the polygon
    // does for its side count.
    const char* text;
};
struct SubmitR {
    // Text submitted with the bar's OK; it answers the request at once.
    const char* text;
};
using ShapeStep = std::variant<InputEvent, TypeR, SubmitR>;

struct ShapeRun {
    const char* name;
    int command;
    std::vector<ShapeStep> steps;
    // The entity the command adds, checked by its own function; none when null.
    void (*check)(const CEntity&);
    // The message ids the command must show, in order; empty when it shows none.
    std::vector<int> messages;
};

void ExpectNear(const CPoint2D& point, double x, double y)
{
    EXPECT_NEAR(point.x, x, 1e-9);
    EXPECT_NEAR(point.y, y, 1e-9);
}

// Records a failure if the kind differs, then casts.
const CEntEllipse& AsEllipse(const CEntity& entity)
{
    EXPECT_EQ(entity.GetKind(), KIND_ELLIPSE);
    return static_cast<const CEntEllipse&>(entity);
}

const CEntPolygon& AsPolygon(const CEntity& entity)
{
    EXPECT_EQ(entity.GetKind(), KIND_POLYGON);
    return static_cast<const CEntPolygon&>(entity);
}

const CEntSpline& AsSpline(const CEntity& entity)
{
    EXPECT_EQ(entity.GetKind(), KIND_SPLINE);
    return static_cast<const CEntSpline&>(entity);
}

// An ellipse over the axis (0, 0) to (40, 0) with the second axis given.
template <int SecondAxis>
void AxisFortyEllipse(const CEntity& entity)
{
    const CEntEllipse& ellipse = AsEllipse(entity);
    ExpectNear(ellipse.GetAxis().GetStartPoint(), 0, 0);
    ExpectNear(ellipse.GetAxis().GetEndPoint(), 40, 0);
    // SecondAxis is the full length, twice the distance of the third point from the axis middle
    // (20, 0): (20, 15) gives 30, (26, 8) gives 2·10 = 20, and a typed 15 gives 30.
    EXPECT_NEAR(ellipse.GetSecondAxis(), SecondAxis, 1e-9);
}

// A polygon on the side (0, 0) to (10, 0).
template <int Sides>
void SideTenPolygon(const CEntity& entity)
{
    const CEntPolygon& polygon = AsPolygon(entity);
    ExpectNear(polygon.GetSide().GetStartPoint(), 0, 0);
    ExpectNear(polygon.GetSide().GetEndPoint(), 10, 0);
    EXPECT_EQ(polygon.GetSideCount(), Sides);
}

void ZigzagSpline(const CEntity& entity)
{
    const CEntSpline& spline = AsSpline(entity);
    // Five points: the four left clicks plus the right-button point (40, 0), which also finishes
    // the spline and builds its chain.
    EXPECT_EQ(spline.GetMode(), CEntSpline::MODE_INTERPOLATING);
    ASSERT_EQ(spline.GetPoints().size(), 5u);
    ExpectNear(spline.GetPoints()[0], 0, 0);
    ExpectNear(spline.GetPoints()[4], 40, 0);
    EXPECT_EQ(spline.GetState(), CPtArrEnt::STATE_FINISHED);
    EXPECT_NE(spline.GetChain(), nullptr);
}

// Four points: Esc adds none, and a right button on the last point does not add it twice.
void FourPointSpline(const CEntity& entity) { EXPECT_EQ(AsSpline(entity).GetPoints().size(), 4u); }

// C closes the spline by adding the first point again, so three clicks give four points ending at
// (0, 0).
void ClosedSpline(const CEntity& entity)
{
    const CEntSpline& spline = AsSpline(entity);
    ASSERT_EQ(spline.GetPoints().size(), 4u);
    ExpectNear(spline.GetPoints().back(), 0, 0);
}

// Lets gtest print a parameter by its run name instead of its bytes.
void PrintTo(const ShapeRun& run, std::ostream* out) { *out << run.name; }

class ShapeCommandTable : public ScriptedCommandTest, public ::testing::WithParamInterface<ShapeRun> {
protected:
    void Script(const std::vector<ShapeStep>& steps)
    {
        for (const ShapeStep& step : steps) {
            if (const auto* event = std::get_if<InputEvent>(&step)) {
                m_input.Add({*event});
            } else if (const auto* typed = std::get_if<TypeR>(&step)) {
                const QString text = QString::fromLatin1(typed->text);
                // The action runs when the command next takes input; it sets the field text and
                // leaves the bar unsubmitted.
                m_input.Add({script::Act([this, text] { Bar().SetFieldText(FIELD_R, text); })});
            } else {
                const QString text = QString::fromLatin1(std::get<SubmitR>(step).text);
                // R is the fifth of the bar's six texts; the others stay empty.
                m_input.Add({script::Submit(View(), {QString(), QString(), QString(), QString(), text, QString()})});
            }
        }
    }
};

TEST_P(ShapeCommandTable, AddsItsEntityInOneUndoStep)
{
    const ShapeRun& run = GetParam();
    // Snapshot of the job before the run, for the byte comparison and the undo check below.
    const JobState before = JobNow();
    const int count = int(Drawn().size());
    Script(run.steps);

    ASSERT_TRUE(Run(run.command));

    // Only the wake-ups that the Input Bar's OK posts may be left.
    while (m_input.Remaining() > 0)
        EXPECT_EQ(m_input.NextEvent().kind, InputEvent::InputBarSubmitted) << "the command ended before the script";
    EXPECT_EQ(m_input.Endings(), 0) << "the command asked for more than the script gives";
    EXPECT_EQ(m_messages.Ids(), run.messages);
    if (run.check) {
        ASSERT_EQ(int(Drawn().size()), count + 1);
        run.check(*Drawn().back());
    } else {
        // A run that adds nothing must leave the serialised job byte for byte as it was, including
        // after refused input.
        EXPECT_EQ(JobArchive(), before.bytes);
    }
    ExpectAStepOnlyForAChange(before);
    // The Input Bar is itself again.
    for (int field = 0; field < INPUT_BAR_FIELD_COUNT; ++field) {
        // Every field must be enabled and empty again, including X, which the polygon command
        // disables.
        auto& edit = Child<QLineEdit>(Bar(), QString::number(CInputBar::EDIT_IDS[std::size_t(field)]));
        EXPECT_TRUE(edit.isEnabled());
        EXPECT_TRUE(edit.text().isEmpty());
    }
    // The polygon command relabels R as "Sides"; this checks that the label is restored.
    EXPECT_EQ(Child<QLabel>(Bar(), QString::number(CInputBar::LABEL_IDS[FIELD_R])).text(), QStringLiteral("R"));
}

// Worked cases: a typed -5 is refused with IDS_NEGATIVE_DISTANCE, and the click at (20, 5) then
// gives a second axis of 10. A typed 0 is asked again without a message. For polygons, 3 and 1001
// are refused while 4 (the default) and 1000 are accepted. A count that overflows an int counts as
// too many, and text after the digits fails as IDP_PARSE_INT.
const ShapeRun SHAPE_RUNS[] = {
    // Ellipse: the axis, then half the second axis from the middle.
    {"EllipseByClicks", ID_INSERT_ELLIPSE, {LeftDown(0, 0), LeftDown(40, 0), LeftDown(20, 15)}, AxisFortyEllipse<30>,
     {}},
    {"EllipseSemiAxisClickedAnywhere", ID_INSERT_ELLIPSE, {LeftDown(0, 0), LeftDown(40, 0), LeftDown(26, 8)},
     AxisFortyEllipse<20>, {}},
    {"EllipseTypedSemiAxis", ID_INSERT_ELLIPSE, {LeftDown(0, 0), LeftDown(40, 0), SubmitR{"15"}},
     AxisFortyEllipse<30>, {}},
    {"EllipseClickOnTheMiddleAsksAgain", ID_INSERT_ELLIPSE,
     {LeftDown(0, 0), LeftDown(40, 0), LeftDown(20, 0), LeftDown(20, 10)}, AxisFortyEllipse<20>, {}},
    {"EllipseTypedZeroAsksAgain", ID_INSERT_ELLIPSE, {LeftDown(0, 0), LeftDown(40, 0), SubmitR{"0"}, SubmitR{"7"}},
     AxisFortyEllipse<14>, {}},
    {"EllipseTypedNegativeAsksAgain", ID_INSERT_ELLIPSE,
     {LeftDown(0, 0), LeftDown(40, 0), SubmitR{"-5"}, LeftDown(20, 5)}, AxisFortyEllipse<10>, {IDS_NEGATIVE_DISTANCE}},
    {"EllipseEscAtTheFirstPoint", ID_INSERT_ELLIPSE, {Key(Qt::Key_Escape)}, nullptr, {}},
    {"EllipseEscAtTheSecondPoint", ID_INSERT_ELLIPSE, {LeftDown(0, 0), Key(Qt::Key_Escape)}, nullptr, {}},
    {"EllipseRightButtonAtTheSecondPoint", ID_INSERT_ELLIPSE, {LeftDown(0, 0), RightUp(40, 0)}, nullptr, {}},
    {"EllipseSecondPointOnTheFirst", ID_INSERT_ELLIPSE, {LeftDown(5, 5), LeftDown(5, 5)}, nullptr, {}},
    {"EllipseEscAtTheSemiAxis", ID_INSERT_ELLIPSE, {LeftDown(0, 0), LeftDown(40, 0), Key(Qt::Key_Escape)}, nullptr,
     {}},
    {"EllipseRightButtonAtTheSemiAxis", ID_INSERT_ELLIPSE, {LeftDown(0, 0), LeftDown(40, 0), RightUp(20, 15)},
     nullptr, {}},

    // Polygon: the first side, with the side count read from the R field at the second
    // point.
    {"PolygonOfFourSidesByDefault", ID_INSERT_POLYGON, {LeftDown(0, 0), LeftDown(10, 0)}, SideTenPolygon<4>, {}},
    {"PolygonTypedCount", ID_INSERT_POLYGON, {LeftDown(0, 0), TypeR{" 12 "}, LeftDown(10, 0)}, SideTenPolygon<12>,
     {}},
    {"PolygonCountWithLettersAfter", ID_INSERT_POLYGON,
     {LeftDown(0, 0), TypeR{"12 sides"}, LeftDown(10, 0), Key(Qt::Key_Escape)}, nullptr, {IDP_PARSE_INT}},
    {"PolygonOfTheMostSides", ID_INSERT_POLYGON, {LeftDown(0, 0), TypeR{"1000"}, LeftDown(10, 0)},
     SideTenPolygon<1000>, {}},
    {"PolygonOfThreeSides", ID_INSERT_POLYGON, {LeftDown(0, 0), TypeR{"3"}, LeftDown(10, 0), Key(Qt::Key_Escape)},
     nullptr, {IDS_POLYGON_TOO_FEW_SIDES}},
    // A refused count stays to be put right, and the next click makes the polygon.
    {"PolygonPutRightAfterARefusal", ID_INSERT_POLYGON,
     {LeftDown(0, 0), TypeR{"3"}, LeftDown(10, 0), TypeR{"1000"}, LeftDown(10, 0)}, SideTenPolygon<1000>,
     {IDS_POLYGON_TOO_FEW_SIDES}},
    {"PolygonWithoutCount", ID_INSERT_POLYGON, {LeftDown(0, 0), TypeR{""}, LeftDown(10, 0), Key(Qt::Key_Escape)},
     nullptr, {IDP_PARSE_INT}},
    {"PolygonOfOneSideMore", ID_INSERT_POLYGON, {LeftDown(0, 0), TypeR{"1001"}, LeftDown(10, 0), Key(Qt::Key_Escape)},
     nullptr, {IDS_POLYGON_TOO_MANY_SIDES}},
    {"PolygonOfCountlessSides", ID_INSERT_POLYGON,
     {LeftDown(0, 0), TypeR{"99999999999999999999"}, LeftDown(10, 0), Key(Qt::Key_Escape)}, nullptr,
     {IDS_POLYGON_TOO_MANY_SIDES}},
    {"PolygonEscAtTheFirstPoint", ID_INSERT_POLYGON, {Key(Qt::Key_Escape)}, nullptr, {}},
    {"PolygonEscAtTheSecondPoint", ID_INSERT_POLYGON, {LeftDown(0, 0), Key(Qt::Key_Escape)}, nullptr, {}},
    {"PolygonRightButtonAtTheSecondPoint", ID_INSERT_POLYGON, {LeftDown(0, 0), RightUp(10, 0)}, nullptr, {}},
    {"PolygonSecondPointOnTheFirst", ID_INSERT_POLYGON, {LeftDown(3, 3), LeftDown(3, 3)}, nullptr, {}},

    // Spline: points until the right button (its point the last) or Esc; four at least.
    {"SplineEndedByTheRightButton", ID_INSERT_SPLINE,
     {LeftDown(0, 0), LeftDown(10, 5), LeftDown(20, 0), LeftDown(30, 5), RightUp(40, 0)}, ZigzagSpline, {}},
    {"SplineEndedByEsc", ID_INSERT_SPLINE,
     {LeftDown(0, 0), LeftDown(10, 5), LeftDown(20, 0), LeftDown(30, 5), Key(Qt::Key_Escape)}, FourPointSpline, {}},
    {"SplineRightButtonOnTheLastPoint", ID_INSERT_SPLINE,
     {LeftDown(0, 0), LeftDown(10, 5), LeftDown(20, 0), LeftDown(30, 5), RightUp(30, 5)}, FourPointSpline, {}},
    {"SplineClosedWithC", ID_INSERT_SPLINE,
     {LeftDown(0, 0), LeftDown(10, 0), LeftDown(10, 10), Key(Qt::Key_C), Key(Qt::Key_Escape)}, ClosedSpline, {}},
    {"SplineOfThreePoints", ID_INSERT_SPLINE, {LeftDown(0, 0), LeftDown(10, 5), RightUp(20, 0)}, nullptr, {}},
    {"SplineRepeatedClickCountsOnce", ID_INSERT_SPLINE,
     {LeftDown(0, 0), LeftDown(0, 0), LeftDown(10, 5), LeftDown(20, 0), Key(Qt::Key_Escape)}, nullptr, {}},
    {"SplineEscAtTheFirstPoint", ID_INSERT_SPLINE, {Key(Qt::Key_Escape)}, nullptr, {}},
    {"SplineRightButtonAtTheFirstPoint", ID_INSERT_SPLINE, {RightUp(0, 0)}, nullptr, {}},
};

// Names each instance by its run name, so failures show which row broke.
INSTANTIATE_TEST_SUITE_P(Shapes, ShapeCommandTable, ::testing::ValuesIn(SHAPE_RUNS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptedCommandTest, PolygonAsksItsSidesInTheRFieldAlone)
{
    auto& sides = Child<QLineEdit>(Bar(), QString::number(CInputBar::EDIT_IDS[FIELD_R]));
    auto& x = Child<QLineEdit>(Bar(), QString::number(CInputBar::EDIT_IDS[FIELD_X]));
    auto& label = Child<QLabel>(Bar(), QString::number(CInputBar::LABEL_IDS[FIELD_R]));
    bool looked = false;
    // The action runs while the command waits for the second point, after the first click has set
    // up the bar for the side count.
    m_input.Add({LeftDown(0, 0), script::Act([&] {
                     looked = true;
                     EXPECT_TRUE(sides.isEnabled());
                     EXPECT_EQ(sides.text(), QStringLiteral("4"));
                     EXPECT_EQ(label.text(), QStringLiteral("Sides"));
                     EXPECT_FALSE(x.isEnabled());
                 }),
                 Key(Qt::Key_Escape)});
    ASSERT_TRUE(Run(ID_INSERT_POLYGON));
    EXPECT_TRUE(looked);
    // Esc ends the command, and the R label returns to "R".
    EXPECT_EQ(label.text(), QStringLiteral("R"));
}

// A job whose edge layer holds one detected edge: a polyline along the x axis from 0 to
// 100 in steps of 10.
class TraceCommand : public ScriptedCommandTest {
protected:
    // The edge is an open contour of eleven points, from (0, 0) to (100, 0), 10 apart.
    TraceCommand()
    {
        std::vector<CPoint2D> points;
        for (int x = 0; x <= 100; x += 10)
            points.emplace_back(x, 0);
        Doc().GetVectorLayer()->AddEntity(
            CreateEntityFromContour(std::make_unique<CContour2D>(std::span<const CPoint2D>(points), false)));
    }
};

TEST_F(TraceCommand, FollowsTheEdgeIntoAnApproximatingSpline)
{
    EXPECT_TRUE(IsEnabled(ID_INSERT_TRACE));
    const QByteArray before = JobArchive();
    // The start snaps onto the edge; each move traces the edge point under the cursor,
    // and the end point is traced too.
    m_input.Add({LeftDown(1, 2), Move(5, 3), Move(5.5, 3), Move(10, -3), Move(15, 3), Move(20, 3), LeftDown(26, 4)});
    ASSERT_TRUE(Run(ID_INSERT_TRACE));

    ASSERT_EQ(Drawn().size(), 1u);
    const CEntSpline& spline = AsSpline(*Drawn().back());
    // The trace gives an approximating spline, unlike the interpolating spline drawn by clicks.
    EXPECT_EQ(spline.GetMode(), CEntSpline::MODE_APPROXIMATING);
    // (5.5, 0) lies less than the minimum step from (5, 0).
    const std::vector<CPoint2D> expected{{1, 0}, {5, 0}, {10, 0}, {15, 0}, {20, 0}, {26, 0}};
    ASSERT_EQ(spline.GetPoints().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ExpectNear(spline.GetPoints()[i], expected[i].x, expected[i].y);
    // The edge stays where it was.
    EXPECT_EQ(Doc().GetVectorLayer()->GetCount(), 1);

    // A single undo brings the serialised job back to the bytes it had before the trace.
    ASSERT_TRUE(Doc().GetUndoManager().Undo());
    EXPECT_EQ(JobArchive(), before);
}

TEST_F(TraceCommand, TooShortATraceAddsNothingAndLeavesNoUndoStep)
{
    const QByteArray before = JobArchive();
    // A trace ending at (15, 0) after two moves is refused: nothing is drawn, the job is
    // unchanged, and no undo step is left.
    m_input.Add({LeftDown(1, 2), Move(5, 3), Move(10, 3), LeftDown(15, 4)});
    ASSERT_TRUE(Run(ID_INSERT_TRACE));
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(JobArchive(), before);
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
}

TEST_F(TraceCommand, EscAtTheEndDiscardsTheTrace)
{
    m_input.Add({LeftDown(1, 2), Move(5, 3), Move(10, 3), Move(15, 3), Move(20, 3), Move(25, 3), Key(Qt::Key_Escape)});
    ASSERT_TRUE(Run(ID_INSERT_TRACE));
    EXPECT_TRUE(Drawn().empty());
    // Esc consumes no further event and discards the points traced so far.
    EXPECT_EQ(m_input.Remaining(), 0u);
}

TEST_F(ScriptedCommandTest, TraceWithoutEdgesIsDisabledAndEndsAfterTheStart)
{
    EXPECT_FALSE(IsEnabled(ID_INSERT_TRACE));
    m_input.Add({LeftDown(1, 2), LeftDown(30, 2)});
    // Calling the handler directly bypasses the disabled menu state. With no edge, the command
    // takes only the start click and ends, leaving the second click queued.
    View().OnInsertTrace();
    EXPECT_EQ(m_input.Remaining(), 1u);
    EXPECT_TRUE(Drawn().empty());
}

} // namespace

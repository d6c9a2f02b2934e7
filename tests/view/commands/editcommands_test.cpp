#include "shapecommandtest.h"

#include "entities/entarc.h"
#include "entities/entline.h"
#include "entities/entpline.h"
#include "entities/entspline.h"
#include "entities/layer.h"
#include "foundation/units.h"
#include "geometry/contour2d.h"
#include "geometry/curve2d.h"
#include "platform/resources.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "view/commandtable.h"
#include "view/input/inputbar.h"

#include <QLabel>
#include <QLineEdit>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using script::Act;
using script::Key;
using script::LeftDown;
using script::RightUp;

// The drawing a scripted run starts from: entities on the current layer "Part".
struct Drawing {
    CKestrovaDoc& doc;
    CLayer& part;
    std::uint16_t tag;

    CEntity& Add(std::unique_ptr<CEntity> entity, CLayer* layer = nullptr)
    {
        entity->RecalcExtents();
        CLayer& target = layer ? *layer : part;
        target.AddEntity(std::move(entity));
        return *target.GetEntities().back();
    }
    CEntity& Line(double x1, double y1, double x2, double y2, CLayer* layer = nullptr)
    {
        return Add(std::make_unique<CEntLine>(CPoint2D(x1, y1), CPoint2D(x2, y2)), layer);
    }
    CEntity& Chain(std::initializer_list<CPoint2D> points, CLayer* layer = nullptr)
    {
        const auto* point = points.begin();
        auto contour = std::make_unique<CContour2D>(std::make_unique<CLine2D>(point[0], point[1]));
        for (std::size_t i = 2; i < points.size(); ++i)
            contour->AddLine(point[i - 1], point[i]);
        contour->RecalcExtents();
        return Add(std::make_unique<CEntPline>(std::move(contour)), layer);
    }
    void Select(CEntity& entity) { entity.Select(true, tag); }
};

// The outline of a right corner at (100, 0): the bottom (0, 0)-(100, 0) and the right
// side (100, 0)-(100, 100). Picks near the corner round or bevel it.
void RightCorner(Drawing& drawing)
{
    drawing.Line(0, 0, 100, 0);
    drawing.Line(100, 0, 100, 100);
}

// Two lines 20 apart: no corner between them.
void ParallelLines(Drawing& drawing)
{
    drawing.Line(0, 0, 100, 0);
    drawing.Line(0, 20, 100, 20);
}

// Two lines 30 m apart, turned by a little more than a tenth of a degree: they would meet
// 15 km away, beyond the range of coordinates.
void LinesMeetingFarAway(Drawing& drawing)
{
    drawing.Line(0, 0, 100, 0);
    drawing.Line(0, 30000, 100, 30000.2);
}

void LockedRightCorner(Drawing& drawing)
{
    RightCorner(drawing);
    drawing.part.SetLocked(true);
}

void HiddenRightCorner(Drawing& drawing)
{
    RightCorner(drawing);
    drawing.part.SetVisible(false);
}

// The same corner with the bottom as an open polyline of two segments, and as a spline
// along the bottom.
void PolylineCorner(Drawing& drawing)
{
    drawing.Chain({{0, 0}, {10, 0}, {100, 0}});
    drawing.Line(100, 0, 100, 100);
}

void ClosedPolylineCorner(Drawing& drawing)
{
    drawing.Chain({{0, 0}, {100, 0}, {50, -50}, {0, 0}});
    drawing.Line(100, 0, 100, 100);
}

void SplineCorner(Drawing& drawing)
{
    auto spline = std::make_unique<CEntSpline>(CEntSpline::MODE_INTERPOLATING);
    for (const double x : {0.0, 30.0, 60.0, 100.0})
        spline->AddPoint(CPoint2D(x, 0));
    spline->FinishPoints();
    drawing.Add(std::move(spline));
    drawing.Line(100, 0, 100, 100);
}

// A vertical line (0, -10)-(0, 40) and a horizontal one (-10, 0)-(40, 0) that cross
// inside both.
void CrossingLines(Drawing& drawing)
{
    drawing.Line(0, -10, 0, 40);
    drawing.Line(-10, 0, 40, 0);
}

// The vertical line, crossed by the last segment of a polyline that comes down to
// (-10, 0) and runs on to (40, 0).
void PolylineCrossingALine(Drawing& drawing)
{
    drawing.Line(0, -10, 0, 40);
    drawing.Chain({{-10, 30}, {-10, 0}, {40, 0}});
}

// A vertical boundary (50, -50)-(50, 50), selected, and the lines to cut or grow.
CEntity& Boundary(Drawing& drawing)
{
    CEntity& boundary = drawing.Line(50, -50, 50, 50);
    drawing.Select(boundary);
    return boundary;
}

void LineAcrossTheBoundary(Drawing& drawing)
{
    Boundary(drawing);
    drawing.Line(0, 0, 100, 0);
}

// Two more lines, away from the boundary, that a Window Pick inside Trim selects.
void LineAcrossTheBoundaryAndTwoOthers(Drawing& drawing)
{
    LineAcrossTheBoundary(drawing);
    drawing.Line(200, 200, 220, 200);
    drawing.Line(200, 220, 220, 220);
}

void LineAboveTheBoundary(Drawing& drawing)
{
    Boundary(drawing);
    drawing.Line(0, 60, 100, 60);
}

void LockedLineAcrossTheBoundary(Drawing& drawing)
{
    LineAcrossTheBoundary(drawing);
    drawing.part.SetLocked(true);
}

void LinesShortOfTheBoundary(Drawing& drawing)
{
    Boundary(drawing);
    drawing.Line(0, 0, 30, 0);
    drawing.Line(0, 20, 30, 20);
}

void LockedLineShortOfTheBoundary(Drawing& drawing)
{
    LinesShortOfTheBoundary(drawing);
    drawing.part.SetLocked(true);
}

void SelectedLine(Drawing& drawing) { drawing.Select(drawing.Line(0, 0, 100, 0)); }

void LockedSelectedLine(Drawing& drawing)
{
    SelectedLine(drawing);
    drawing.part.SetLocked(true);
}

// A square (0, 0)-(100, 100) traced as four sides that stop 10 short of every corner.
void SquareWithGaps(Drawing& drawing)
{
    drawing.Line(0, 0, 90, 0);
    drawing.Line(100, 10, 100, 90);
    drawing.Line(90, 100, 10, 100);
    drawing.Line(0, 90, 0, 10);
}

CLayer& OtherLayer(Drawing& drawing)
{
    const int count = drawing.doc.AddLayer(std::make_unique<CLayer>(QStringLiteral("Other"), QString(), 0, 0, 0, 0, false));
    return *drawing.doc.GetLayer(count - 1);
}

void SquareWithGapsAndALineElsewhere(Drawing& drawing)
{
    SquareWithGaps(drawing);
    drawing.Line(20, 20, 80, 80, &OtherLayer(drawing));
}

void LockedSquareWithGaps(Drawing& drawing)
{
    SquareWithGaps(drawing);
    drawing.part.SetLocked(true);
}

void TwoLines(Drawing& drawing)
{
    drawing.Line(0, 0, 90, 0);
    drawing.Line(100, 10, 100, 90);
}

// A polyline that zigzags by 0.01 along the x axis from 0 to 40.
void SelectedWavyPolyline(Drawing& drawing)
{
    drawing.Select(drawing.Chain({{0, 0}, {10, 0.01}, {20, 0}, {30, 0.01}, {40, 0}}));
}

void LockedWavyPolyline(Drawing& drawing)
{
    SelectedWavyPolyline(drawing);
    drawing.part.SetLocked(true);
}

// An edge polyline of the vector layer that zigzags by 0.01 from 0 to 100.
void WavyEdge(Drawing& drawing)
{
    drawing.Chain({{0, 0},
                   {10, 0.01},
                   {20, 0},
                   {30, 0.01},
                   {40, 0},
                   {50, 0.01},
                   {60, 0},
                   {70, 0.01},
                   {80, 0},
                   {90, 0.01},
                   {100, 0}},
                  drawing.doc.GetVectorLayer());
}

void ExpectPointNear(const CPoint2D& point, double x, double y, double tolerance = 1e-6)
{
    EXPECT_NEAR(point.x, x, tolerance);
    EXPECT_NEAR(point.y, y, tolerance);
}

// The outline of the entity runs from (x1, y1) to (x2, y2), in either direction.
void ExpectRunsBetween(const CEntity& entity, double x1, double y1, double x2, double y2, double tolerance = 1e-6)
{
    const std::unique_ptr<CContour2D> contour = CreateContour(entity);
    ASSERT_NE(contour, nullptr);
    CPoint2D start = contour->GetFirst()->GetStartPoint();
    CPoint2D end = contour->GetLast()->GetEndPoint();
    if (Distance(start, CPoint2D(x2, y2)) < Distance(start, CPoint2D(x1, y1)))
        std::swap(start, end);
    ExpectPointNear(start, x1, y1, tolerance);
    ExpectPointNear(end, x2, y2, tolerance);
}

const CEntity& At(const CLayer& layer, int index)
{
    EXPECT_LT(index, layer.GetCount());
    return *layer.GetEntity(index);
}

// Checks of the layer "Part" after the run.
void RoundedRightCorner(const CLayer& part)
{
    ASSERT_EQ(part.GetCount(), 3);
    ExpectRunsBetween(At(part, 0), 0, 0, 50, 0);
    ExpectRunsBetween(At(part, 1), 100, 50, 100, 100);
    ASSERT_EQ(At(part, 2).GetKind(), KIND_ARC);
    const CArc2D& arc = static_cast<const CEntArc&>(At(part, 2)).GetArc();
    ExpectPointNear(arc.GetCentre(), 50, 50);
    EXPECT_NEAR(arc.GetRadius(), 50, 1e-9);
    ExpectRunsBetween(At(part, 2), 50, 0, 100, 50);
}

void RoundedByTwenty(const CLayer& part)
{
    ASSERT_EQ(part.GetCount(), 3);
    ExpectRunsBetween(At(part, 0), 0, 0, 80, 0);
    ExpectRunsBetween(At(part, 1), 100, 20, 100, 100);
    EXPECT_NEAR(static_cast<const CEntArc&>(At(part, 2)).GetArc().GetRadius(), 20, 1e-9);
}

void BevelledRightCorner(const CLayer& part)
{
    ASSERT_EQ(part.GetCount(), 3);
    ExpectRunsBetween(At(part, 0), 0, 0, 50, 0);
    ExpectRunsBetween(At(part, 1), 100, 50, 100, 100);
    ASSERT_EQ(At(part, 2).GetKind(), KIND_LINE);
    ExpectRunsBetween(At(part, 2), 50, 0, 100, 50);
}

// The polyline keeps its first segment and its last ends at the fillet.
void RoundedPolylineCorner(const CLayer& part)
{
    ASSERT_EQ(part.GetCount(), 3);
    ASSERT_EQ(At(part, 0).GetKind(), KIND_PLINE);
    const CContour2D& chain = *static_cast<const CEntPline&>(At(part, 0)).GetContour();
    ASSERT_EQ(chain.GetCount(), 2);
    ExpectPointNear(chain.GetFirst()->GetEndPoint(), 10, 0);
    ExpectPointNear(chain.GetLast()->GetEndPoint(), 50, 0);
    EXPECT_NEAR(At(part, 0).GetExtents().xmax, 50, 1e-9);
    EXPECT_EQ(At(part, 2).GetKind(), KIND_ARC);
}

// The spline is gone; its polyline, added last, ends at the fillet.
void SplineBecomesRoundedPolyline(const CLayer& part)
{
    ASSERT_EQ(part.GetCount(), 3);
    ExpectRunsBetween(At(part, 0), 100, 50, 100, 100);
    EXPECT_EQ(At(part, 1).GetKind(), KIND_ARC);
    ASSERT_EQ(At(part, 2).GetKind(), KIND_PLINE);
    ExpectRunsBetween(At(part, 2), 0, 0, 50, 0);
}

void RoundedThroughThePoint(const CLayer& part)
{
    ASSERT_EQ(part.GetCount(), 3);
    ASSERT_EQ(At(part, 2).GetKind(), KIND_ARC);
    const CArc2D& arc = static_cast<const CEntArc&>(At(part, 2)).GetArc();
    // The arc of radius 30 about (70, 30) passes through its middle.
    const CPoint2D through(70 + 30 / std::sqrt(2.0), 30 - 30 / std::sqrt(2.0));
    EXPECT_LE(std::abs(Distance(arc.GetCentre(), through) - arc.GetRadius()), 0.5);
    ExpectRunsBetween(At(part, 0), 0, 0, arc.GetStartPoint().x, 0);
    ExpectPointNear(static_cast<const CEntLine&>(At(part, 1)).GetLine().GetStartPoint(), 100, arc.GetEndPoint().y);
}

// The trim takes only the entity it trims: the lines the Window Pick selected stay.
void TrimmedBesideTheOthers(const CLayer& part)
{
    ASSERT_EQ(part.GetCount(), 4);
    ExpectRunsBetween(At(part, 0), 50, -50, 50, 50);
    ExpectRunsBetween(At(part, 1), 200, 200, 220, 200);
    ExpectRunsBetween(At(part, 2), 200, 220, 220, 220);
    ExpectRunsBetween(At(part, 3), 0, 0, 50, 0);
}

void TrimmedAtTheBoundary(const CLayer& part)
{
    ASSERT_EQ(part.GetCount(), 2);
    ExpectRunsBetween(At(part, 0), 50, -50, 50, 50);
    ExpectRunsBetween(At(part, 1), 0, 0, 50, 0);
}

void ExtendedToTheBoundary(const CLayer& part)
{
    ASSERT_EQ(part.GetCount(), 3);
    ExpectRunsBetween(At(part, 1), 0, 0, 50, 0);
    ExpectRunsBetween(At(part, 2), 0, 20, 30, 20);
}

void BothExtendedToTheBoundary(const CLayer& part)
{
    ASSERT_EQ(part.GetCount(), 3);
    ExpectRunsBetween(At(part, 1), 0, 0, 50, 0);
    ExpectRunsBetween(At(part, 2), 0, 20, 50, 20);
}

void BrokenBetweenThirtyAndSixty(const CLayer& part)
{
    ASSERT_EQ(part.GetCount(), 2);
    ExpectRunsBetween(At(part, 0), 0, 0, 30, 0);
    ExpectRunsBetween(At(part, 1), 60, 0, 100, 0);
}

void JoinedSquare(const CLayer& part)
{
    ASSERT_EQ(part.GetCount(), 1);
    ASSERT_EQ(At(part, 0).GetKind(), KIND_PLINE);
    const CContour2D& chain = *static_cast<const CEntPline&>(At(part, 0)).GetContour();
    EXPECT_TRUE(chain.IsClosed());
    EXPECT_EQ(chain.GetCount(), 4);
    const CBox2D box = chain.GetExtents();
    EXPECT_NEAR(box.xmin, 0, 1e-6);
    EXPECT_NEAR(box.ymin, 0, 1e-6);
    EXPECT_NEAR(box.xmax, 100, 1e-6);
    EXPECT_NEAR(box.ymax, 100, 1e-6);
}

void StraightenedPolyline(const CLayer& part)
{
    ASSERT_EQ(part.GetCount(), 1);
    // The zigzag's own least-squares line.
    ExpectRunsBetween(At(part, 0), 0, 0, 40, 0, 0.01);
    EXPECT_EQ(CreateContour(At(part, 0))->GetCount(), 1);
}

void SmoothedSection(const CLayer& part)
{
    ASSERT_EQ(part.GetCount(), 1);
    ExpectRunsBetween(At(part, 0), 20, 0, 80, 0, 0.01);
    EXPECT_EQ(CreateContour(At(part, 0))->GetCount(), 1);
}

// One scripted run of a command on a small drawing.
struct EditRun {
    const char* name;
    int command;
    void (*fixture)(Drawing&);
    std::vector<InputEvent> steps;
    // The layer "Part" afterwards; null when the drawing must stay as it was (the command
    // then leaves no undo step and the job not marked changed).
    void (*check)(const CLayer&);
    // The entities still selected afterwards.
    int selectedAfter = 0;
    // The messages the command shows: a corner command that makes no corner says why.
    std::vector<int> messages = {};
};

void PrintTo(const EditRun& run, std::ostream* out) { *out << run.name; }

// Types the fillet radius or chamfer distance into the active view's Input Bar.
InputEvent TypeCornerDistance(const char* text)
{
    return Act([text] { GetActiveView()->GetInputBar()->SetFieldText(FIELD_R, QString::fromLatin1(text)); });
}

class EditCommandTest : public ScriptedCommandTest {
protected:
    EditCommandTest()
    {
        Doc().GetUndoManager().Clear();
        CKestrovaView::SetCornerDistance(CKestrovaView::DEFAULT_CORNER_DISTANCE);
    }
    ~EditCommandTest() override { g_previousCommand = CMD_NONE; }

    Drawing MakeDrawing()
    {
        return Drawing{Doc(), *View().GetCurrentLayer(), std::uint16_t(View().GetSerialNumber())};
    }
    int Selected() { return Doc().GetSelectedEntities(std::uint16_t(View().GetSerialNumber())); }
    // Runs the command on the script; every event must be taken.
    void RunScript(int command, const std::vector<InputEvent>& steps)
    {
        for (const InputEvent& step : steps)
            m_input.Add({step});
        ASSERT_TRUE(Run(command));
        EXPECT_EQ(m_input.Remaining(), 0u) << "the command ended before the script";
        EXPECT_EQ(m_input.Endings(), 0) << "the command asked for more than the script gives";
        EXPECT_EQ(g_currentCommand, CMD_NONE);
    }
};

class EditCommandTable : public EditCommandTest, public ::testing::WithParamInterface<EditRun> {};

TEST_P(EditCommandTable, EditsInOneUndoStepThatGivesTheDrawingBack)
{
    const EditRun& run = GetParam();
    Drawing drawing = MakeDrawing();
    run.fixture(drawing);
    Doc().SetModifiedFlag(false);
    const JobState before = JobNow();

    RunScript(run.command, run.steps);

    EXPECT_EQ(m_messages.Ids(), run.messages);
    if (run.check)
        run.check(*View().GetCurrentLayer());
    else
        EXPECT_EQ(JobArchive(), before.bytes) << "the drawing changed";
    EXPECT_EQ(Selected(), run.selectedAfter);
    ExpectAStepOnlyForAChange(before);
}

const InputEvent ESC = Key(Qt::Key_Escape);

const EditRun EDIT_RUNS[] = {
    // Fillet: two picks near the corner round it with the remembered 50 mm.
    {"FilletOfTwoLines", ID_MODIFY_FILLET, RightCorner, {LeftDown(90, 0), LeftDown(100, 10)}, RoundedRightCorner},
    {"FilletPickedTheOtherWayRound", ID_MODIFY_FILLET, RightCorner, {LeftDown(100, 10), LeftDown(90, 0)},
     [](const CLayer& part) {
         ASSERT_EQ(part.GetCount(), 3);
         ExpectRunsBetween(At(part, 0), 0, 0, 50, 0);
         ExpectRunsBetween(At(part, 1), 100, 50, 100, 100);
     }},
    {"FilletOfAnOpenPolylinePickedNearItsMiddle", ID_MODIFY_FILLET, PolylineCorner,
     {LeftDown(60, 0), LeftDown(100, 10)}, RoundedPolylineCorner},
    {"FilletOfASplineReplacesItByAPolyline", ID_MODIFY_FILLET, SplineCorner, {LeftDown(90, 0), LeftDown(100, 10)},
     SplineBecomesRoundedPolyline},
    // Picks that make no corner are told what to pick, and the command waits for the
    // picks it asked for until Esc.
    {"FilletOfAClosedPolylineChangesNothing", ID_MODIFY_FILLET, ClosedPolylineCorner,
     {LeftDown(90, 0), LeftDown(100, 10), ESC}, nullptr, 0, {IDS_FILLET_NEEDS_SEGMENTS}},
    {"FilletThatDoesNotFitChangesNothing", ID_MODIFY_FILLET, RightCorner,
     {LeftDown(90, 0), TypeCornerDistance("200"), LeftDown(100, 10), ESC}, nullptr, 0, {IDS_FILLET_DOES_NOT_FIT}},
    {"FilletThatDoesNotFitIsMadeByASmallerRadiusAndNewPicks", ID_MODIFY_FILLET, RightCorner,
     {LeftDown(90, 0), TypeCornerDistance("200"), LeftDown(100, 10), LeftDown(90, 0), TypeCornerDistance("20"),
      LeftDown(100, 10)},
     RoundedByTwenty, 0, {IDS_FILLET_DOES_NOT_FIT}},
    {"FilletOfParallelLinesChangesNothing", ID_MODIFY_FILLET, ParallelLines,
     {LeftDown(90, 0), LeftDown(90, 20), ESC}, nullptr, 0, {IDS_CORNER_LINES_PARALLEL}},
    {"ChamferOfParallelLinesChangesNothing", ID_MODIFY_CHAMFER, ParallelLines,
     {LeftDown(90, 0), LeftDown(90, 20), ESC}, nullptr, 0, {IDS_CORNER_LINES_PARALLEL}},
    {"FilletBeyondTheRangeChangesNothing", ID_MODIFY_FILLET, LinesMeetingFarAway,
     {LeftDown(10, 0), LeftDown(10, 30000.02), ESC}, nullptr, 0, {IDS_RESULT_BEYOND_RANGE}},
    {"ChamferBeyondTheRangeChangesNothing", ID_MODIFY_CHAMFER, LinesMeetingFarAway,
     {LeftDown(10, 0), LeftDown(10, 30000.02), ESC}, nullptr, 0, {IDS_RESULT_BEYOND_RANGE}},
    // Crossing lines with a radius or distance larger than a kept piece: that is said.
    {"FilletOfCrossingLinesTooLargeChangesNothing", ID_MODIFY_FILLET, CrossingLines,
     {LeftDown(-5, 0), TypeCornerDistance("20"), LeftDown(0, -5), ESC}, nullptr, 0, {IDS_FILLET_DOES_NOT_FIT}},
    {"ChamferOfCrossingLinesTooLargeChangesNothing", ID_MODIFY_CHAMFER, CrossingLines,
     {LeftDown(-5, 0), TypeCornerDistance("20"), LeftDown(0, -5), ESC}, nullptr, 0, {IDS_CHAMFER_NOT_MADE}},
    // A polyline's end segment picked beyond the crossing would part from the rest.
    {"FilletThatWouldPartAPolylineChangesNothing", ID_MODIFY_FILLET, PolylineCrossingALine,
     {LeftDown(0, 20), TypeCornerDistance("2.5"), LeftDown(20, 0), ESC}, nullptr, 0, {IDS_CORNER_PARTS_CHAIN}},
    {"FilletPickedOnTheKeptHalvesChangesNothing", ID_MODIFY_FILLET, RightCorner,
     {LeftDown(10, 0), LeftDown(100, 10), ESC}, nullptr, 0, {IDS_FILLET_PICK_NEAR_CORNER}},
    {"FilletPickedOnTheKeptHalvesIsMadeByPicksNearTheCorner", ID_MODIFY_FILLET, RightCorner,
     {LeftDown(10, 0), LeftDown(100, 10), LeftDown(90, 0), LeftDown(100, 10)}, RoundedRightCorner, 0,
     {IDS_FILLET_PICK_NEAR_CORNER}},
    {"FilletWithOnePickOnItsKeptHalfChangesNothing", ID_MODIFY_FILLET, RightCorner,
     {LeftDown(90, 0), LeftDown(100, 90), RightUp(0, 0)}, nullptr, 0, {IDS_FILLET_PICK_NEAR_CORNER}},
    {"FilletOnALockedLayerChangesNothing", ID_MODIFY_FILLET, LockedRightCorner, {LeftDown(90, 0), LeftDown(100, 10)},
     nullptr, 0, {IDS_LAYER_LOCKED}},
    {"FilletFindsNothingOnAHiddenLayer", ID_MODIFY_FILLET, HiddenRightCorner, {LeftDown(90, 0)}, nullptr},
    // The same entity picked twice is told, and the second entity is still waited for.
    {"FilletOfTheSameEntityTwiceWaitsForTheSecond", ID_MODIFY_FILLET, RightCorner,
     {LeftDown(90, 0), LeftDown(80, 0), LeftDown(100, 10)}, RoundedRightCorner, 0, {IDS_CORNER_SAME_ENTITY}},
    {"FilletOfTheSameEntityTwiceThenEsc", ID_MODIFY_FILLET, RightCorner, {LeftDown(90, 0), LeftDown(80, 0), ESC},
     nullptr, 0, {IDS_CORNER_SAME_ENTITY}},
    {"FilletEscAtTheFirstPick", ID_MODIFY_FILLET, RightCorner, {ESC}, nullptr},
    {"FilletEscAtTheSecondPick", ID_MODIFY_FILLET, RightCorner, {LeftDown(90, 0), ESC}, nullptr},
    {"FilletRightButtonAtTheSecondPick", ID_MODIFY_FILLET, RightCorner, {LeftDown(90, 0), RightUp(100, 10)}, nullptr},
    {"FilletPickAwayFromEverything", ID_MODIFY_FILLET, RightCorner, {LeftDown(50, 50)}, nullptr},

    // Chamfer: the same picks bevel the corner.
    {"ChamferOfTwoLines", ID_MODIFY_CHAMFER, RightCorner, {LeftDown(90, 0), LeftDown(100, 10)}, BevelledRightCorner},
    {"ChamferLongerThanALineChangesNothing", ID_MODIFY_CHAMFER, RightCorner,
     {LeftDown(90, 0), TypeCornerDistance("150"), LeftDown(100, 10), ESC}, nullptr, 0, {IDS_CHAMFER_NOT_MADE}},
    {"ChamferOfAClosedPolylineChangesNothing", ID_MODIFY_CHAMFER, ClosedPolylineCorner,
     {LeftDown(90, 0), LeftDown(100, 10), ESC}, nullptr, 0, {IDS_CHAMFER_NEEDS_LINES}},
    {"ChamferOfTheSameEntityTwiceWaitsForTheSecond", ID_MODIFY_CHAMFER, RightCorner,
     {LeftDown(90, 0), LeftDown(80, 0), LeftDown(100, 10)}, BevelledRightCorner, 0, {IDS_CORNER_SAME_ENTITY}},
    {"ChamferOnALockedLayerChangesNothing", ID_MODIFY_CHAMFER, LockedRightCorner,
     {LeftDown(90, 0), LeftDown(100, 10)}, nullptr, 0, {IDS_LAYER_LOCKED}},
    {"ChamferEscAtTheFirstPick", ID_MODIFY_CHAMFER, RightCorner, {ESC}, nullptr},
    {"ChamferEscAtTheSecondPick", ID_MODIFY_CHAMFER, RightCorner, {LeftDown(90, 0), ESC}, nullptr},

    // Fillet Through Point: two picks, then the point the arc passes through.
    {"FilletThroughPoint", ID_FILLET_THROUGH_POINT, RightCorner,
     {LeftDown(90, 0), LeftDown(100, 10), LeftDown(70 + 30 / std::sqrt(2.0), 30 - 30 / std::sqrt(2.0))},
     RoundedThroughThePoint},
    {"FilletThroughPointOnALockedLayerChangesNothing", ID_FILLET_THROUGH_POINT, LockedRightCorner,
     {LeftDown(90, 0), LeftDown(100, 10), LeftDown(91, 9)}, nullptr, 0, {IDS_LAYER_LOCKED}},
    {"FilletThroughPointPickedOnTheKeptHalvesChangesNothing", ID_FILLET_THROUGH_POINT, RightCorner,
     {LeftDown(10, 0), LeftDown(100, 90), LeftDown(91, 9), ESC}, nullptr, 0, {IDS_FILLET_THROUGH_POINT_NOT_MADE}},
    {"FilletThroughPointOfAClosedPolylineChangesNothing", ID_FILLET_THROUGH_POINT, ClosedPolylineCorner,
     {LeftDown(90, 0), LeftDown(100, 10), LeftDown(91, 9), ESC}, nullptr, 0, {IDS_FILLET_NEEDS_SEGMENTS}},
    {"FilletThroughPointOfTheSameEntityTwiceWaitsForTheSecond", ID_FILLET_THROUGH_POINT, RightCorner,
     {LeftDown(90, 0), LeftDown(80, 0), LeftDown(100, 10), LeftDown(70 + 30 / std::sqrt(2.0), 30 - 30 / std::sqrt(2.0))},
     RoundedThroughThePoint, 0, {IDS_CORNER_SAME_ENTITY}},
    {"FilletThroughPointEscAtTheFirstPick", ID_FILLET_THROUGH_POINT, RightCorner, {ESC}, nullptr},
    {"FilletThroughPointEscAtTheSecondPick", ID_FILLET_THROUGH_POINT, RightCorner, {LeftDown(90, 0), ESC}, nullptr},
    {"FilletThroughPointEscAtThePoint", ID_FILLET_THROUGH_POINT, RightCorner,
     {LeftDown(90, 0), LeftDown(100, 10), ESC}, nullptr},

    // Trim: the selected entity is the boundary; picks cut the others back to it until
    // Esc or the right button.
    {"TrimALineAtTheBoundary", ID_MODIFY_TRIM, LineAcrossTheBoundary, {LeftDown(80, 0), ESC}, TrimmedAtTheBoundary},
    {"TrimLeavesWhatAWindowPickSelectedMeanwhile", ID_MODIFY_TRIM, LineAcrossTheBoundaryAndTwoOthers,
     {Act([] { CCommandRoute({GetActiveView()}).Execute(ID_EDIT_WINDOW_PICK); }), LeftDown(190, 190),
      script::LeftUp(230, 230), LeftDown(80, 0), ESC},
     TrimmedBesideTheOthers},
    {"TrimEndsWithTheRightButton", ID_MODIFY_TRIM, LineAcrossTheBoundary, {LeftDown(80, 0), RightUp(0, 0)},
     TrimmedAtTheBoundary},
    {"TrimIgnoresThePickOfTheBoundary", ID_MODIFY_TRIM, LineAcrossTheBoundary,
     {LeftDown(50, 30), LeftDown(80, 0), ESC}, TrimmedAtTheBoundary},
    {"TrimWithoutCrossingChangesNothing", ID_MODIFY_TRIM, LineAboveTheBoundary, {LeftDown(80, 60), ESC}, nullptr},
    {"TrimOnALockedLayerChangesNothing", ID_MODIFY_TRIM, LockedLineAcrossTheBoundary, {LeftDown(80, 0), ESC},
     nullptr, 0, {IDS_LAYER_LOCKED}},
    {"TrimEscAtTheFirstPick", ID_MODIFY_TRIM, LineAcrossTheBoundary, {ESC}, nullptr},

    // Extend: picks grow the others up to the selected boundary until Esc.
    {"ExtendALineToTheBoundary", ID_MODIFY_EXTEND, LinesShortOfTheBoundary, {LeftDown(25, 0), ESC},
     ExtendedToTheBoundary},
    {"ExtendGoesOnUntilEsc", ID_MODIFY_EXTEND, LinesShortOfTheBoundary, {LeftDown(25, 0), LeftDown(25, 20), ESC},
     BothExtendedToTheBoundary},
    {"ExtendOnALockedLayerChangesNothing", ID_MODIFY_EXTEND, LockedLineShortOfTheBoundary,
     {LeftDown(25, 0), LeftDown(25, 20), ESC}, nullptr, 0, {IDS_LAYER_LOCKED, IDS_LAYER_LOCKED}},
    {"ExtendOfALineAwayFromTheBoundaryChangesNothing", ID_MODIFY_EXTEND, LineAboveTheBoundary,
     {LeftDown(80, 60), ESC}, nullptr},
    {"ExtendEscAtTheFirstPick", ID_MODIFY_EXTEND, LinesShortOfTheBoundary, {ESC}, nullptr},

    // Break: the selection loses what lies between two points; without them it stays
    // selected.
    {"BreakALine", ID_MODIFY_BREAK, SelectedLine, {LeftDown(30, 0), LeftDown(60, 0)}, BrokenBetweenThirtyAndSixty},
    {"BreakEscAtTheFirstPoint", ID_MODIFY_BREAK, SelectedLine, {ESC}, nullptr, 1},
    {"BreakEscAtTheSecondPoint", ID_MODIFY_BREAK, SelectedLine, {LeftDown(30, 0), ESC}, nullptr, 1},
    {"BreakAtOnePointTwice", ID_MODIFY_BREAK, SelectedLine, {LeftDown(30, 0), LeftDown(30, 0)}, nullptr, 1},
    {"BreakOnALockedLayerChangesNothing", ID_MODIFY_BREAK, LockedSelectedLine, {}, nullptr, 1, {IDS_LAYER_LOCKED}},

    // Auto Corner: with nothing selected, the pieces of the current layer become one
    // closed outline; another layer's entities are never taken.
    {"AutoCornerJoinsTheCurrentLayer", ID_MODIFY_AUTO_CORNER, SquareWithGaps, {}, JoinedSquare},
    {"AutoCornerOnALockedLayerChangesNothing", ID_MODIFY_AUTO_CORNER, LockedSquareWithGaps, {}, nullptr, 0,
     {IDS_LAYER_LOCKED}},

    // Smooth curve: the one selected polyline.
    {"SmoothCurveStraightensAWavyPolyline", ID_MODIFY_SMOOTH_CURVE, SelectedWavyPolyline, {}, StraightenedPolyline},
    {"SmoothCurveOnALockedLayerChangesNothing", ID_MODIFY_SMOOTH_CURVE, LockedWavyPolyline, {}, nullptr, 1,
     {IDS_LAYER_LOCKED}},

    // Smooth Edge Section: from P to R through Q along the edge polyline, added to the
    // current layer; the edge stays as it is.
    {"SmoothEdgeSection", ID_SMOOTH_EDGE_SECTION, WavyEdge, {LeftDown(20, 0), LeftDown(50, 0), LeftDown(80, 0)},
     SmoothedSection},
    {"SmoothEdgeSectionEscAtTheFirstPoint", ID_SMOOTH_EDGE_SECTION, WavyEdge, {ESC}, nullptr},
    {"SmoothEdgeSectionEscAtTheSecondPoint", ID_SMOOTH_EDGE_SECTION, WavyEdge, {LeftDown(20, 0), ESC}, nullptr},
    {"SmoothEdgeSectionEscAtTheThirdPoint", ID_SMOOTH_EDGE_SECTION, WavyEdge,
     {LeftDown(20, 0), LeftDown(50, 0), ESC}, nullptr},
    {"SmoothEdgeSectionSecondPointOnTheFirst", ID_SMOOTH_EDGE_SECTION, WavyEdge, {LeftDown(20, 0), LeftDown(20, 0)},
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(Runs, EditCommandTable, ::testing::ValuesIn(EDIT_RUNS),
                         [](const ::testing::TestParamInfo<EditRun>& info) { return std::string(info.param.name); });

// Fillet and Chamfer of the crossing lines, each picked on the piece to keep, in every
// quadrant and either order: the corner is made in the picked quadrant, the pieces beyond
// it are cut away, in one undo step that gives the drawing back byte for byte.
struct CrossingRun {
    int command;
    int sx; // the side of the crossing the horizontal line is picked on
    int sy; // and the vertical one
    bool verticalFirst;
};

std::string CrossingRunName(const ::testing::TestParamInfo<CrossingRun>& info)
{
    const CrossingRun& run = info.param;
    return std::string(run.command == ID_MODIFY_FILLET ? "Fillet" : "Chamfer") + (run.sx > 0 ? "Right" : "Left") +
           (run.sy > 0 ? "Upper" : "Lower") + (run.verticalFirst ? "VerticalFirst" : "HorizontalFirst");
}

class CrossingCornerTable : public EditCommandTest, public ::testing::WithParamInterface<CrossingRun> {};

TEST_P(CrossingCornerTable, MadeInThePickedQuadrant)
{
    const CrossingRun& run = GetParam();
    Drawing drawing = MakeDrawing();
    CrossingLines(drawing);
    Doc().SetModifiedFlag(false);
    const JobState before = JobNow();
    const InputEvent vertical = LeftDown(0, run.sy > 0 ? 20 : -5);
    const InputEvent horizontal = LeftDown(run.sx > 0 ? 20 : -5, 0);

    RunScript(run.command, {run.verticalFirst ? vertical : horizontal, TypeCornerDistance("2.5"),
                            run.verticalFirst ? horizontal : vertical});

    EXPECT_TRUE(m_messages.Ids().empty());
    const CLayer& part = drawing.part;
    ASSERT_EQ(part.GetCount(), 3);
    ExpectRunsBetween(At(part, 0), 0, 2.5 * run.sy, 0, run.sy > 0 ? 40 : -10);
    ExpectRunsBetween(At(part, 1), 2.5 * run.sx, 0, run.sx > 0 ? 40 : -10, 0);
    ExpectRunsBetween(At(part, 2), 0, 2.5 * run.sy, 2.5 * run.sx, 0);
    if (run.command == ID_MODIFY_FILLET) {
        ASSERT_EQ(At(part, 2).GetKind(), KIND_ARC);
        const CArc2D& arc = static_cast<const CEntArc&>(At(part, 2)).GetArc();
        ExpectPointNear(arc.GetCentre(), 2.5 * run.sx, 2.5 * run.sy);
        EXPECT_NEAR(arc.GetRadius(), 2.5, 1e-9);
        EXPECT_NEAR(std::abs(arc.GetIncludedAngle()), 90.0, 1e-9);
    } else {
        EXPECT_EQ(At(part, 2).GetKind(), KIND_LINE);
    }
    ExpectAStepOnlyForAChange(before);
}

std::vector<CrossingRun> CrossingRuns()
{
    std::vector<CrossingRun> runs;
    for (const int command : {ID_MODIFY_FILLET, ID_MODIFY_CHAMFER})
        for (const int sx : {1, -1})
            for (const int sy : {1, -1})
                for (const bool verticalFirst : {true, false})
                    runs.push_back({command, sx, sy, verticalFirst});
    return runs;
}

INSTANTIATE_TEST_SUITE_P(Quadrants, CrossingCornerTable, ::testing::ValuesIn(CrossingRuns()), CrossingRunName);

TEST_F(EditCommandTest, AutoCornerLeavesOtherLayersAlone)
{
    Drawing drawing = MakeDrawing();
    SquareWithGapsAndALineElsewhere(drawing);
    const CLayer& other = *Doc().GetLayer(Doc().FindLayer(QStringLiteral("Other")));

    RunScript(ID_MODIFY_AUTO_CORNER, {});

    JoinedSquare(drawing.part);
    ASSERT_EQ(other.GetCount(), 1);
    ExpectRunsBetween(At(other, 0), 20, 20, 80, 80);
}

TEST_F(EditCommandTest, AutoCornerThatCannotJoinKeepsItsSelectionWithoutUndoStep)
{
    Drawing drawing = MakeDrawing();
    TwoLines(drawing);
    const QByteArray before = JobArchive();

    RunScript(ID_MODIFY_AUTO_CORNER, {});

    EXPECT_EQ(drawing.part.GetCount(), 2);
    EXPECT_EQ(Selected(), 2);
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
    Doc().SelectAll(drawing.tag, false);
    EXPECT_EQ(JobArchive(), before);
}

TEST_F(EditCommandTest, TypedFilletRadiusIsRememberedForChamfer)
{
    Drawing drawing = MakeDrawing();
    RightCorner(drawing);
    auto& field = Child<QLineEdit>(Bar(), QString::number(CInputBar::EDIT_IDS[FIELD_R]));
    auto& label = Child<QLabel>(Bar(), QString::number(CInputBar::LABEL_IDS[FIELD_R]));
    QString shown;
    QString caption;
    const auto look = [&] {
        return Act([&] {
            shown = field.text();
            caption = label.text();
        });
    };

    RunScript(ID_MODIFY_FILLET, {look(), LeftDown(90, 0), TypeCornerDistance("20"), LeftDown(100, 10)});
    EXPECT_EQ(shown, FormatLength(50.0));
    EXPECT_EQ(caption, LoadString(IDS_PROMPT_FILLET_RADIUS));
    RoundedByTwenty(drawing.part);
    EXPECT_DOUBLE_EQ(CKestrovaView::GetCornerDistance(), 20.0);

    RunScript(ID_MODIFY_CHAMFER, {look(), ESC});
    EXPECT_EQ(shown, FormatLength(20.0));
    EXPECT_EQ(caption, LoadString(IDS_PROMPT_CHAMFER_DISTANCE));
    // The bar is itself again.
    EXPECT_TRUE(field.text().isEmpty());
    EXPECT_EQ(label.text(), QStringLiteral("R"));
}

// An empty or unreadable radius or distance is answered as any typed text that is no
// number; no corner is made, the remembered value stays, and the command, which changed
// nothing, leaves no undo step and the job as unchanged as it was.
TEST_F(EditCommandTest, CornerValueThatIsNoNumberIsRefusedAndTheRememberedOneStays)
{
    Drawing drawing = MakeDrawing();
    RightCorner(drawing);
    Doc().SetModifiedFlag(false);
    const QByteArray before = JobArchive();
    CKestrovaView::SetCornerDistance(30.0);
    std::vector<int> messages;
    for (const int command : {ID_MODIFY_FILLET, ID_MODIFY_CHAMFER}) {
        for (const char* text : {"", "  ", "abc"}) {
            // The command then waits for new picks; Esc ends it.
            RunScript(command, {LeftDown(90, 0), TypeCornerDistance(text), LeftDown(100, 10), Key(Qt::Key_Escape)});
            messages.push_back(IDP_PARSE_REAL);
            EXPECT_EQ(m_messages.Ids(), messages) << command << text;
            EXPECT_EQ(JobArchive(), before) << command << text;
            EXPECT_DOUBLE_EQ(CKestrovaView::GetCornerDistance(), 30.0) << command << text;
            EXPECT_FALSE(Doc().GetUndoManager().CanUndo()) << command << text;
            EXPECT_FALSE(Doc().IsModified()) << command << text;
        }
    }
}

TEST_F(EditCommandTest, CornerValuePutRightAfterARefusalMakesTheCornerAtTheNextPicks)
{
    Drawing drawing = MakeDrawing();
    RightCorner(drawing);
    CKestrovaView::SetCornerDistance(30.0);
    RunScript(ID_MODIFY_FILLET, {LeftDown(90, 0), TypeCornerDistance("5in"), LeftDown(100, 10), LeftDown(90, 0),
                                 TypeCornerDistance("5"), LeftDown(100, 10)});
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDP_PARSE_REAL});
    EXPECT_DOUBLE_EQ(CKestrovaView::GetCornerDistance(), 5.0);
    EXPECT_TRUE(Doc().GetUndoManager().CanUndo());
}

TEST_F(EditCommandTest, EachCommandIsEnabledWhenItHasWhatItWorksOn)
{
    Drawing drawing = MakeDrawing();
    const int always[] = {ID_MODIFY_FILLET, ID_MODIFY_CHAMFER, ID_MODIFY_AUTO_CORNER, ID_FILLET_THROUGH_POINT};
    for (const int id : always)
        EXPECT_TRUE(IsEnabled(id)) << id;
    EXPECT_FALSE(IsEnabled(ID_MODIFY_BREAK));
    EXPECT_FALSE(IsEnabled(ID_MODIFY_TRIM));
    EXPECT_FALSE(IsEnabled(ID_MODIFY_EXTEND));
    EXPECT_FALSE(IsEnabled(ID_SMOOTH_EDGE_SECTION));

    drawing.Select(drawing.Line(0, 0, 10, 0));
    EXPECT_TRUE(IsEnabled(ID_MODIFY_BREAK));
    EXPECT_TRUE(IsEnabled(ID_MODIFY_TRIM));
    EXPECT_TRUE(IsEnabled(ID_MODIFY_EXTEND));

    drawing.Select(drawing.Line(0, 10, 10, 10));
    EXPECT_TRUE(IsEnabled(ID_MODIFY_BREAK));
    EXPECT_FALSE(IsEnabled(ID_MODIFY_TRIM));
    EXPECT_FALSE(IsEnabled(ID_MODIFY_EXTEND));

    WavyEdge(drawing);
    EXPECT_TRUE(IsEnabled(ID_SMOOTH_EDGE_SECTION));
}

// Smooth curve works on one selected polyline and nothing else.
TEST_F(EditCommandTest, SmoothCurveIsEnabledOnlyWithExactlyOnePolylineSelected)
{
    Drawing drawing = MakeDrawing();
    CEntity& line = drawing.Line(0, 0, 10, 0);
    CEntity& chain = drawing.Chain({{0, 10}, {10, 10.01}, {20, 10}});
    CEntity& otherChain = drawing.Chain({{0, 20}, {10, 20.01}, {20, 20}});
    const struct {
        const char* selection;
        std::vector<CEntity*> selected;
        bool enabled;
    } cases[] = {{"nothing", {}, false},
                 {"a line", {&line}, false},
                 {"a polyline", {&chain}, true},
                 {"a polyline and a line", {&chain, &line}, false},
                 {"two polylines", {&chain, &otherChain}, false}};
    for (const auto& c : cases) {
        Doc().SelectAll(drawing.tag, false);
        for (CEntity* entity : c.selected)
            drawing.Select(*entity);
        EXPECT_EQ(IsEnabled(ID_MODIFY_SMOOTH_CURVE), c.enabled) << c.selection;
    }
}

} // namespace

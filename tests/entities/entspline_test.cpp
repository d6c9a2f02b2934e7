/*
 * Tests for the spline entity in its interpolating and approximating modes. Points are added with
 * AddPoint while the entity is collecting, and FinishPoints then builds the curve and the chain of
 * segments that drawing, snapping and cutting use. Until FinishPoints runs, or when the points
 * cannot form a curve, there is no chain, and every chain-based operation must return nothing. The
 * tests also cover the archive record with its mode and parameter, and the parameter's link to the
 * active curve tolerance with its least value of 0.1. Further cases check transforms, trim and
 * break, and explode, polyline and NC output built from the simplified chain.
 */
#include "entities/entspline.h"

#include "chaintest.h"
#include "entities/curvetolerance.h"
#include "entities/entityextension.h"
#include "entities/entitylist.h"
#include "entities/entline.h"
#include "entities/entpline.h"
#include "geometry/splinecurve2d.h"

#include <cmath>
#include <numbers>

namespace {

// Twenty points on a sine wave from (0, 0) to (38, 5 sin(38/6)).
std::vector<CPoint2D> Wave()
{
    // i runs from 0 to 19, so x = 2i goes from 0 to 38 and y = 5 sin(x / 6).
    std::vector<CPoint2D> points;
    for (int i = 0; i < 20; ++i)
        points.emplace_back(2.0 * i, 5.0 * std::sin(2.0 * i / 6.0));
    return points;
}

std::unique_ptr<CEntSpline> MakeSpline(int mode, const std::vector<CPoint2D>& points)
{
    auto spline = std::make_unique<CEntSpline>(mode);
    for (const CPoint2D& p : points)
        spline->AddPoint(p);
    // Required: without FinishPoints the spline stays collecting and has no curve or chain.
    spline->FinishPoints();
    return spline;
}

std::unique_ptr<CEntity> Load(const QByteArray& record)
{
    // A blank entity of the spline kind is created first, so the record must be a whole entity
    // record for Serialize to read.
    std::unique_ptr<CEntity> entity = CreateEntity(KIND_SPLINE);
    CArchive archive = CArchive::ForLoading(record);
    entity->Serialize(archive);
    return entity;
}

// Compares two chains vertex by vertex in order, to within 1e-9. An ASSERT failure here returns
// from this helper only, not from the calling test.
void ExpectSameChain(const CContour2D* actual, const CContour2D* expected)
{
    ASSERT_NE(actual, nullptr);
    ASSERT_NE(expected, nullptr);
    const std::vector<CPoint2D> a = ChainVertices(*actual);
    const std::vector<CPoint2D> e = ChainVertices(*expected);
    ASSERT_EQ(a.size(), e.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        ExpectNear(a[i], e[i], 1e-9);
}

class Spline : public ChainEntityTest {};

TEST_F(Spline, RoundTripThroughTheArchiveGivesTheSameCurveAndBytes)
{
    // Both modes must survive the round trip with mode, parameter, finished state and chain
    // intact, and must store identical bytes again.
    for (const int mode : {CEntSpline::MODE_INTERPOLATING, CEntSpline::MODE_APPROXIMATING}) {
        SCOPED_TRACE(mode);
        std::unique_ptr<CEntSpline> spline = MakeSpline(mode, Wave());
        const QByteArray record = StoredBytes(*spline);
        std::unique_ptr<CEntity> loaded = Load(record);
        auto& copy = static_cast<CEntSpline&>(*loaded);
        EXPECT_EQ(copy.GetMode(), mode);
        EXPECT_EQ(copy.GetParameter(), spline->GetParameter());
        EXPECT_EQ(copy.GetState(), CPtArrEnt::STATE_FINISHED);
        ExpectSameChain(copy.GetChain(), spline->GetChain());
        EXPECT_EQ(StoredBytes(copy), record);
    }
}

TEST_F(Spline, RecordStartsWithModeAndParameterBeforeTheKind)
{
    std::unique_ptr<CEntSpline> spline = MakeSpline(CEntSpline::MODE_APPROXIMATING, Wave());
    EXPECT_EQ(spline->GetParameter(), 0.1) << "the new job's tolerance is below the least one";
    const QByteArray record = StoredBytes(*spline);
    // The first twelve bytes are 2 for the mode, 8 for the parameter and 2 for the kind. The
    // interpolating spline stores a parameter of zero.
    EXPECT_EQ(record.left(12), HexBytes("0100 9A9999999999B93F 0A00"));
    EXPECT_EQ(StoredBytes(*MakeSpline(CEntSpline::MODE_INTERPOLATING, Wave())).left(12),
              HexBytes("0000 0000000000000000 0A00"));
}

TEST_F(Spline, AnApproximatingParameterBelowTheLeastIsRaisedOnLoading)
{
    QByteArray record = StoredBytes(*MakeSpline(CEntSpline::MODE_APPROXIMATING, Wave()));
    // Bytes 2 to 9 hold the parameter; it is overwritten with a value below the least.
    record.replace(2, 8, HexBytes("9A9999999999A93F")); // 0.05
    std::unique_ptr<CEntity> loaded = Load(record);
    EXPECT_EQ(static_cast<CEntSpline&>(*loaded).GetParameter(), 0.1);
    // Storing again writes the raised value, not the one read.
    EXPECT_EQ(StoredBytes(*loaded).mid(2, 8), HexBytes("9A9999999999B93F"));
}

TEST_F(Spline, ModeTakesTheActiveCurveToleranceAtLeastTheLeast)
{
    // The previous source is kept and put back at the end. Only EXPECTs come before that, so the
    // restore runs even when a check fails and later tests see the original tolerance.
    const CurveToleranceSource previous = SetCurveToleranceSource([] { return 0.35; });
    EXPECT_EQ(CEntSpline(CEntSpline::MODE_APPROXIMATING).GetParameter(), 0.35);
    // Interpolating splines ignore the tolerance and take 0.
    EXPECT_EQ(CEntSpline(CEntSpline::MODE_INTERPOLATING).GetParameter(), 0.0);
    SetCurveToleranceSource([] { return 0.05; });
    EXPECT_EQ(CEntSpline(CEntSpline::MODE_APPROXIMATING).GetParameter(), 0.1);
    SetCurveToleranceSource(previous);
}

TEST_F(Spline, CopyIsFinishedWithItsOwnCurveAndChain)
{
    auto spline = OnLayer(std::make_unique<CEntSpline>(CEntSpline::MODE_APPROXIMATING));
    for (const CPoint2D& p : Wave())
        spline->AddPoint(p);
    // Before FinishPoints the spline is still collecting.
    EXPECT_EQ(spline->GetState(), CPtArrEnt::STATE_COLLECTING);
    spline->FinishPoints();
    std::unique_ptr<CEntity> clone = CloneEntity(*spline);
    const auto& copy = static_cast<const CEntSpline&>(*clone);
    EXPECT_EQ(copy.GetState(), CPtArrEnt::STATE_FINISHED);
    EXPECT_EQ(copy.GetPoints().size(), Wave().size());
    EXPECT_EQ(copy.GetMode(), CEntSpline::MODE_APPROXIMATING);
    EXPECT_EQ(copy.GetParameter(), spline->GetParameter());
    // The clone owns its own curve and chain objects; only their geometry is shared by value.
    EXPECT_NE(copy.GetCurve(), spline->GetCurve());
    EXPECT_NE(copy.GetChain(), spline->GetChain());
    ExpectSameChain(copy.GetChain(), spline->GetChain());
    EXPECT_EQ(copy.GetLayer(), &layer);
}

TEST_F(Spline, ChainRunsThroughEveryPointAndFollowsEachUpdate)
{
    std::unique_ptr<CEntSpline> spline = MakeSpline(CEntSpline::MODE_INTERPOLATING, Wave());
    double t = 0.0;
    for (const CPoint2D& p : Wave())
        EXPECT_LT(Distance(spline->GetChain()->GetNearestPoint(p, t), p), 0.05);
    const CBox2D before = spline->GetExtents();
    spline->Move(10.0, -3.0);
    EXPECT_NEAR(spline->GetExtents().xmin, before.xmin + 10.0, 1e-9);
    EXPECT_NEAR(spline->GetChain()->GetExtents().ymin, before.ymin - 3.0, 1e-6);
    // Move shifts the stored points too, and the reference point is the first point.
    ExpectNear(spline->GetPoints().front(), CPoint2D(10, -3));
    ExpectNear(spline->GetRefPoint(), CPoint2D(10, -3));

    spline->Rotate(90.0, CPoint2D(10, -3));
    // After the move, the last point lies (38, 5 sin(38/6)) from (10,-3). A 90° turn makes that
    // (−5 sin(38/6), 38), so the point ends at (10 − 5 sin(38/6), 35).
    ExpectNear(spline->GetPoints().back(), CPoint2D(10 - 5.0 * std::sin(38.0 / 6.0), 35), 1e-9);
    ExpectNear(spline->GetRefPoint(), CPoint2D(10, -3));
    EXPECT_NEAR(spline->GetExtents().GetHeight(), before.GetWidth(), 1e-6);
}

TEST_F(Spline, MirrorKeepsTheBoxCentreAndMirrorsTheCurve)
{
    for (const double axis : {0.0, 90.0}) {
        SCOPED_TRACE(axis);
        std::unique_ptr<CEntSpline> spline = MakeSpline(CEntSpline::MODE_INTERPOLATING, Wave());
        const CPoint2D centre = spline->GetCenter();
        // Vertices are compared as a set because mirroring may reverse their order.
        std::vector<CPoint2D> expected = ChainVertices(*spline->GetChain());
        for (CPoint2D& p : expected)
            p = axis == 0.0 ? CPoint2D(p.x, 2 * centre.y - p.y) : CPoint2D(2 * centre.x - p.x, p.y);
        spline->Mirror(axis);
        ExpectNear(spline->GetCenter(), centre, 1e-6);
        ExpectSamePointSet(ChainVertices(*spline->GetChain()), expected, 1e-6);
    }
}

TEST_F(Spline, MirrorWithoutPointsChangesNothing)
{
    // With no points, Mirror must leave the extents and the empty point list as they were.
    CEntSpline empty;
    const CBox2D before = empty.GetExtents();
    empty.Mirror(0.0);
    EXPECT_EQ(empty.GetExtents().xmin, before.xmin);
    EXPECT_EQ(empty.GetExtents().xmax, before.xmax);
    EXPECT_TRUE(empty.GetPoints().empty());
}

// Splines whose points give no curve have no chain; nothing that works on the chain
// may reach for it.
TEST_F(Spline, TooFewPointsGiveNoChainAndNothingFails)
{
    struct Case {
        const char* name;
        int mode;
        std::vector<CPoint2D> points;
    };
    // The cases are no point, one point, a point repeated, and three points in approximating mode.
    // None yields a curve, though a curve object exists, as GetCurve()->HasCurve() shows.
    const Case cases[] = {
        {"no point", CEntSpline::MODE_INTERPOLATING, {}},
        {"one point", CEntSpline::MODE_INTERPOLATING, {{3, 4}}},
        {"one point twice", CEntSpline::MODE_INTERPOLATING, {{3, 4}, {3, 4}}},
        {"three points to approximate", CEntSpline::MODE_APPROXIMATING, {{0, 0}, {5, 5}, {10, 0}}},
    };
    const CEntLine cutter(CPoint2D(-20, -20), CPoint2D(20, 20));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CEntSpline> spline = MakeSpline(c.mode, c.points);
        EXPECT_EQ(spline->GetChain(), nullptr);
        EXPECT_EQ(spline->GetCurve()->HasCurve(), false);
        RecordingDC dc;
        spline->Draw(dc);
        EXPECT_TRUE(dc.calls.empty());
        EntityList pieces;
        EXPECT_EQ(spline->Explode(pieces), 0);
        EXPECT_FALSE(spline->Break(CPoint2D(0, 0), CPoint2D(1, 1), pieces));
        // Trim returns nothing, so any output would show up in pieces, which must stay empty.
        spline->Trim(cutter, CPoint2D(1, 1), pieces);
        EXPECT_TRUE(pieces.empty());
        FakeDxfWriter writer;
        EXPECT_FALSE(spline->WriteDxf(writer, 0));
        FakeSnapCollector snap(CPoint2D(0, 0));
        EXPECT_FALSE(spline->Snap(snap, SNAP_ENDPOINT));
        EXPECT_EQ(spline->GetLength(), 0.0);
        EXPECT_EQ(spline->ToPolyline(), nullptr);
        EXPECT_EQ(CreateContour(*spline), nullptr);
        // Moving still works on the stored points, so the reference point shifts by (1,1).
        spline->Move(1.0, 1.0);
        if (!c.points.empty()) {
            ExpectNear(spline->GetRefPoint(), CPoint2D(c.points[0].x + 1, c.points[0].y + 1));
            EXPECT_GE(spline->GetExtents().GetWidth(), 2.0);
        }
    }
}

TEST_F(Spline, PointsStillBeingCollectedHaveNoCurveYet)
{
    CEntSpline spline;
    for (const CPoint2D& p : Wave())
        spline.AddPoint(p);
    // While collecting, there is no curve object at all, unlike a finished spline whose points
    // give no curve.
    EXPECT_EQ(spline.GetCurve(), nullptr);
    EXPECT_EQ(spline.GetChain(), nullptr);
    RecordingDC dc;
    spline.Draw(dc);
    EXPECT_TRUE(dc.calls.empty());
    spline.FinishPoints();
    EXPECT_NE(spline.GetChain(), nullptr);
}

TEST_F(Spline, TrimAtOneCrossingKeepsThePartAwayFromThePick)
{
    auto spline = OnLayer(MakeSpline(CEntSpline::MODE_INTERPOLATING, Wave()));
    // A vertical cutter at x = 20 crosses the wave once. The pick at 30 keeps the part from 0 to
    // 20 and drops the picked side. A pick at 10 keeps the part from 20 onwards.
    const CEntLine cutter(CPoint2D(20, -10), CPoint2D(20, 10));

    EntityList before;
    spline->Trim(cutter, CPoint2D(30, 0), before);
    ASSERT_EQ(before.size(), 1u);
    ExpectInherited(before);
    ASSERT_EQ(before[0]->GetKind(), KIND_SPLINE);
    const auto& kept = static_cast<const CEntSpline&>(*before[0]);
    // A trimmed piece comes back as a finished approximating spline, whatever the source mode.
    EXPECT_EQ(kept.GetMode(), CEntSpline::MODE_APPROXIMATING);
    EXPECT_EQ(kept.GetState(), CPtArrEnt::STATE_FINISHED);
    EXPECT_NEAR(kept.GetChain()->GetExtents().xmax, 20.0, 0.2);
    EXPECT_NEAR(kept.GetChain()->GetExtents().xmin, 0.0, 0.2);

    EntityList after;
    spline->Trim(cutter, CPoint2D(10, 0), after);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NEAR(after[0]->GetExtents().xmin, 20.0, 0.2);

    // A part of a few segments becomes a line, an arc or a polyline.
    EntityList shortPart;
    // Cutting at x = 0.5 with the pick far away leaves only a few segments, which become a simpler
    // entity kind.
    spline->Trim(CEntLine(CPoint2D(0.5, -10), CPoint2D(0.5, 10)), CPoint2D(30, 0), shortPart);
    ASSERT_EQ(shortPart.size(), 1u);
    EXPECT_NE(shortPart[0]->GetKind(), KIND_SPLINE);
    ExpectInherited(shortPart);
    // Trim writes new entities; the source keeps all twenty points.
    EXPECT_EQ(spline->GetPoints().size(), Wave().size()) << "the spline itself is unchanged";
}

TEST_F(Spline, TrimBetweenTwoCrossingsRemovesThePartHoldingThePick)
{
    std::unique_ptr<CEntSpline> spline = MakeSpline(CEntSpline::MODE_INTERPOLATING, Wave());
    // The wave crosses y = 0 at its start and about every 6 pi.
    const CEntLine axis(CPoint2D(-5, 0), CPoint2D(45, 0));
    EntityList pieces;
    // sin(x/6) is zero at x = 0, about 18.85 and about 37.7. The pick (10,4) lies between the
    // first two crossings, so that part goes, and the single piece left starts near 18.85.
    spline->Trim(axis, CPoint2D(10, 4), pieces);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_NEAR(pieces[0]->GetExtents().xmin, 6.0 * std::numbers::pi, 0.2);
}

TEST_F(Spline, BreakDropsPiecesShorterThanTheLeastLength)
{
    std::unique_ptr<CEntSpline> spline = MakeSpline(CEntSpline::MODE_INTERPOLATING, Wave());
    const CCurve2D* first = spline->GetChain()->GetFirst();
    const CPoint2D middle = spline->GetChain()->PointAt(spline->GetChain()->GetCount() / 2.0);

    EntityList tiny;
    // The break point lies 0.0005 along the first segment, and the piece before it is too short to
    // keep, so one piece remains. Breaking halfway along that segment keeps both.
    ASSERT_TRUE(spline->Break(first->PointAt(0.0005 / first->GetLength()), middle, tiny));
    EXPECT_EQ(tiny.size(), 1u);

    EntityList both;
    ASSERT_TRUE(spline->Break(first->PointAt(0.5), middle, both));
    EXPECT_EQ(both.size(), 2u);
}

TEST_F(Spline, ExplodeAndPolylineUseTheSimplifiedChain)
{
    auto spline = OnLayer(MakeSpline(CEntSpline::MODE_INTERPOLATING, Wave()));
    EntityList pieces;
    const int count = spline->Explode(pieces);
    EXPECT_GT(count, 0);
    // Explode works on the simplified chain, so it gives fewer pieces than the chain has segments.
    EXPECT_LT(count, spline->GetChain()->GetCount());
    ExpectInherited(pieces);
    for (const auto& piece : pieces)
        EXPECT_TRUE(piece->GetKind() == KIND_LINE || piece->GetKind() == KIND_ARC);

    std::unique_ptr<CEntPline> polyline = spline->ToPolyline();
    ASSERT_NE(polyline, nullptr);
    EXPECT_EQ(polyline->GetContour()->GetCount(), count);
    EXPECT_EQ(polyline->GetLayer(), &layer);
    // The polyline has one segment per exploded piece and stays within 0.05 of the spline's
    // length.
    EXPECT_NEAR(polyline->GetContour()->GetLength(), spline->GetLength(), 0.05);
}

// The cutter gets the outline simplified at the curve tolerance, not the many short lines
// of the sampled curve.
TEST_F(Spline, NcMovesFollowTheSimplifiedChain)
{
    auto spline = OnLayer(MakeSpline(CEntSpline::MODE_INTERPOLATING, Wave()));
    std::unique_ptr<CContour2D> simplified = spline->GetChain()->Clone();
    simplified->Simplify(GetActiveCurveTolerance());
    ASSERT_LT(simplified->GetCount(), spline->GetChain()->GetCount());

    NcMoveArray moves;
    spline->GenerateNc(moves, 4);
    ASSERT_EQ(moves.size(), std::size_t(simplified->GetCount()));
    const CBox2D extents = spline->GetExtents();
    // NC moves are expected relative to the lower-left corner of the spline's extents.
    const auto fromCorner = [&](const CPoint2D& p) { return CPoint2D(p.x - extents.xmin, p.y - extents.ymin); };
    for (int i = 0; i < simplified->GetCount(); ++i) {
        // Every move carries the entity number 5 for the argument 4 passed to GenerateNc.
        EXPECT_EQ(moves[i]->EntityNo, 5);
        ExpectNear(moves[i]->GetStartPoint(), fromCorner(simplified->GetAt(i)->GetStartPoint()));
        ExpectNear(moves[i]->GetEndPoint(), fromCorner(simplified->GetAt(i)->GetEndPoint()));
    }
}

TEST_F(Spline, EditPointsAreThePointsAndExtensionMovesTheEnds)
{
    std::unique_ptr<CEntSpline> spline = MakeSpline(CEntSpline::MODE_INTERPOLATING, Wave());
    std::vector<CPoint2D> points;
    // The edit points are the twenty stored points; moving the sixth to (10,20) raises the curve
    // to about y = 20.
    ASSERT_EQ(spline->GetEditPoints(points), 20);
    points[5] = CPoint2D(10, 20);
    spline->SetEditPoints(points, 5);
    EXPECT_NEAR(spline->GetExtents().ymax, 20.0, 0.5);

    CContour2D extended(std::make_unique<CLine2D>(CPoint2D(-4, 1), CPoint2D(50, 2)));
    EntityList added;
    // Extending along a single line from (-4,1) to (50,2) moves the first and last points onto its
    // ends, rebuilds the chain, and adds no new entity.
    ApplyExtension(spline.get(), &extended, {}, added);
    ExpectNear(spline->GetPoints().front(), CPoint2D(-4, 1));
    ExpectNear(spline->GetPoints().back(), CPoint2D(50, 2));
    EXPECT_NEAR(spline->GetChain()->GetExtents().xmin, -4.0, 1e-6);
    EXPECT_TRUE(added.empty());
}

TEST_F(Spline, PropertiesStartWithTheKindNameAndCountThePoints)
{
    const std::vector<CPoint2D> five{{0, 0}, {10, 5}, {20, 0}, {30, 5}, {40, 0}};
    const QString interpolating = MakeSpline(CEntSpline::MODE_INTERPOLATING, five)->PropertiesText();
    // The text opens with the kind name and the point count and has no trailing newline;
    // approximating splines are named "Approx Spline".
    EXPECT_TRUE(interpolating.startsWith(QStringLiteral("Spline Properties\n NoPts: 5\n Length: ")))
        << interpolating.toStdString();
    EXPECT_FALSE(interpolating.endsWith(u'\n'));
    EXPECT_TRUE(MakeSpline(CEntSpline::MODE_APPROXIMATING, Wave())
                    ->PropertiesText()
                    .startsWith(QStringLiteral("Approx Spline Properties\n NoPts: 20\n")));
}

} // namespace

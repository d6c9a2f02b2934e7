/*
 * Exercises the polyline entity, which owns a CContour2D chain of line and arc segments, and the
 * functions that turn contours into entities. Chain, LineArcLine and Square build the test chains.
 * Vertices lists a chain's segment starts plus its final end, and ExpectVertices compares any
 * entity's outline through CreateContour, so pieces of any kind are checked alike. PlineTest's
 * Pline puts a polyline on the fixture's layer so that ExpectInherited can demand that pieces from
 * explode, break and trim take over layer and colour. PlineTrimTest adds a closed rectangle and an
 * open chain along the x axis, and its trims return the surviving parts as new entities.
 */
#include "entities/entpline.h"

#include "entities/entarc.h"
#include "entities/entityextension.h"
#include "entities/entitylist.h"
#include "entities/entline.h"
#include "entities/entmarker.h"
#include "chaintest.h"
#include "entities/layer.h"
#include "geometry/arc2d.h"
#include "geometry/line2d.h"

#include <cmath>
#include <numbers>

namespace {

std::unique_ptr<CContour2D> Chain(std::vector<CPoint2D> points, bool close)
{
    // The flag closes the chain back to the first point, so the four corners of Square make four
    // segments.
    return std::make_unique<CContour2D>(points, close);
}

// A line from (0, 0) to (10, 0), the half circle about (10, 5) through (15, 5) to
// (10, 10), then a line to end, which closes the chain when it is (0, 0).
std::unique_ptr<CContour2D> LineArcLine(const CPoint2D& end)
{
    auto chain = std::make_unique<CContour2D>(std::make_unique<CLine2D>(CPoint2D(0, 0), CPoint2D(10, 0)));
    // A start angle of 270 puts the arc's start at (10, 0), the first line's end. Sweeping 180
    // degrees counter-clockwise brings it through (15, 5) to (10, 10).
    chain->Add(std::make_unique<CArc2D>(CPoint2D(10, 5), 5.0, 270.0, 180.0));
    chain->Add(std::make_unique<CLine2D>(CPoint2D(10, 10), end));
    return chain;
}

// The counter-clockwise square from (0, 0) to (10, 10), starting at the origin.
std::unique_ptr<CContour2D> Square()
{
    return Chain({CPoint2D(0, 0), CPoint2D(10, 0), CPoint2D(10, 10), CPoint2D(0, 10)}, true);
}

std::vector<CPoint2D> Vertices(const CContour2D& contour)
{
    std::vector<CPoint2D> points;
    // n segments give n + 1 points, and a closed chain repeats its first point at the end; an
    // empty contour gives none.
    for (int i = 0; i < contour.GetCount(); ++i)
        points.push_back(contour.GetAt(i)->GetStartPoint());
    if (contour.GetCount() > 0)
        points.push_back(contour.GetLast()->GetEndPoint());
    return points;
}

void ExpectVertices(const CEntity& entity, const std::vector<CPoint2D>& expected)
{
    // Going through CreateContour works for lines, arcs and polylines alike; points must match
    // within 1e-6.
    const std::unique_ptr<CContour2D> contour = CreateContour(entity);
    ASSERT_NE(contour, nullptr);
    const std::vector<CPoint2D> actual = Vertices(*contour);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(actual[i], expected[i], 1e-6);
    }
}

class PlineTest : public ChainEntityTest {
protected:
    // A polyline on the layer with its own colour, which every piece must take over.
    std::unique_ptr<CEntPline> Pline(std::unique_ptr<CContour2D> contour)
    {
        return OnLayer(std::make_unique<CEntPline>(std::move(contour)));
    }
};

TEST_F(PlineTest, ConstructionAndExtents)
{
    const CEntPline pline(LineArcLine(CPoint2D(0, 10)));
    EXPECT_EQ(pline.GetKind(), KIND_PLINE);
    EXPECT_EQ(pline.GetKindName(), QStringLiteral("Pline"));
    // The reference point is the chain's start. The arc bulges to x = 15, so the box spans 0 to 15
    // by 0 to 10.
    ExpectNear(pline.GetRefPoint(), CPoint2D(0, 0));
    const CBox2D box = pline.GetExtents();
    EXPECT_NEAR(box.xmin, 0.0, 1e-9);
    EXPECT_NEAR(box.xmax, 15.0, 1e-9);
    EXPECT_NEAR(box.ymax, 10.0, 1e-9);

    const CEntPline flat(Chain({CPoint2D(0, 3), CPoint2D(5, 3), CPoint2D(9, 3)}, false));
    // The chain at y = 3 has no height, so the box is widened to 2 about it, from 2 to 4.
    EXPECT_DOUBLE_EQ(flat.GetExtents().ymin, 2.0) << "at least 2 mm high";
    EXPECT_DOUBLE_EQ(flat.GetExtents().GetHeight(), 2.0);

    const std::unique_ptr<CEntity> copy = pline.Clone();
    ASSERT_NE(copy, nullptr);
    // The clone holds its own copy of the chain with the same vertices.
    EXPECT_NE(static_cast<CEntPline*>(copy.get())->GetContour(), pline.GetContour()) << "a copy of the chain";
    ExpectVertices(*copy, Vertices(*pline.GetContour()));
}

TEST_F(PlineTest, RecordIsTheBaseRecordAndTheContourAndReadsBack)
{
    CEntPline pline(Chain({CPoint2D(0, 0), CPoint2D(2, 0)}, false));
    EXPECT_TRUE(StoredBytes(pline).endsWith(HexBytes("0100 0100"
                                                     "0000000000000000 0000000000000000"
                                                     "0000000000000040 0000000000000000")));

    // A closed square on the fixture layer reads back closed, with its area of 10 * 10 and the
    // colour set by OnLayer.
    std::unique_ptr<CEntPline> closed = Pline(Square());
    CEntity* stored[] = {closed.get()};
    CArchive out = CArchive::ForStoring();
    StoreEntityList(out, stored);
    CArchive in = CArchive::ForLoading(out.Data());
    EntityList loaded;
    SerializeEntityList(in, loaded);
    ASSERT_EQ(loaded.size(), 1u);
    const auto* read = dynamic_cast<const CEntPline*>(loaded[0].get());
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->GetContour(), nullptr);
    EXPECT_TRUE(read->GetContour()->IsClosed());
    EXPECT_DOUBLE_EQ(read->GetContour()->GetArea(), 100.0);
    EXPECT_DOUBLE_EQ(read->GetExtents().xmax, 10.0);
    EXPECT_EQ(read->GetProp().GetColor(), int(RGB(1, 2, 3)));
}

TEST_F(PlineTest, DrawsLinesAndArcChordsWithTheEntityPen)
{
    const std::unique_ptr<CEntPline> pline = Pline(LineArcLine(CPoint2D(0, 10)));
    RecordingDC dc;
    pline->Draw(dc);
    ASSERT_GE(dc.calls.size(), 4u);
    // At 100 logical units a millimetre, the first line runs from (0, 0) to (1000, 0) in the
    // entity colour. The arc comes as many short chords, the last call reaches (0, 1000), and the
    // pen is put back. A polyline without a chain draws nothing.
    EXPECT_EQ(dc.calls[0].kind, DrawCall::MoveTo);
    EXPECT_EQ(dc.calls[0].a, QPoint(0, 0));
    EXPECT_EQ(dc.calls[1].kind, DrawCall::LineTo);
    EXPECT_EQ(dc.calls[1].a, QPoint(1000, 0));
    EXPECT_EQ(dc.calls[1].pen.color, RGB(1, 2, 3));
    EXPECT_EQ(dc.calls.back().a, QPoint(0, 1000));
    EXPECT_GT(dc.Count(DrawCall::LineTo), 10) << "the arc as chords";
    EXPECT_EQ(dc.GetPen().color, RGB(0, 0, 0));

    RecordingDC none;
    CEntPline().Draw(none);
    EXPECT_TRUE(none.calls.empty());
}

TEST_F(PlineTest, EditPointsAndTheirRoles)
{
    std::vector<CPoint2D> points;
    // An open chain of three segments has five edit points: (0, 0), (10, 0), the arc's middle (15,
    // 5), (10, 10) and the end (0, 10). When the chain is closed, the end coincides with the start
    // and is not repeated, leaving four.
    EXPECT_EQ(CEntPline(LineArcLine(CPoint2D(0, 10))).GetEditPoints(points), 5);
    ExpectNear(points[2], CPoint2D(15, 5));
    ExpectNear(points[4], CPoint2D(0, 10));

    const CEntPline closed(LineArcLine(CPoint2D(0, 0)));
    EXPECT_EQ(closed.GetEditPoints(points), 4);
    const struct {
        int index;
        int segment;
        EditPointRole role;
    } cases[] = {
        {0, 0, EditPointRole::Start},     {1, 1, EditPointRole::Start}, {2, 1, EditPointRole::ArcMiddle},
        {3, 2, EditPointRole::Start},     {4, 2, EditPointRole::End},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        int segment = -1;
        EditPointRole role = EditPointRole::End;
        closed.LocateEditPoint(c.index, segment, role);
        EXPECT_EQ(segment, c.segment);
        EXPECT_EQ(role, c.role);
    }
}

TEST_F(PlineTest, MovingEditPoints)
{
    CEntPline closed(LineArcLine(CPoint2D(0, 0)));
    std::vector<CPoint2D> points;
    closed.GetEditPoints(points);
    points[0] = CPoint2D(-1, -2);
    // Moving point 0 of a closed chain also moves the last segment's end, which keeps the chain
    // closed, and the reference point follows.
    closed.SetEditPoints(points, 0);
    ExpectVertices(closed, {CPoint2D(-1, -2), CPoint2D(10, 0), CPoint2D(10, 10), CPoint2D(-1, -2)});
    EXPECT_TRUE(closed.GetContour()->IsClosed()) << "the last segment's end moved along";
    ExpectNear(closed.GetRefPoint(), CPoint2D(-1, -2));

    points[2] = CPoint2D(16, 5);
    // Moving the arc's middle refits the arc through the new point, so the box grows to x = 16.
    closed.SetEditPoints(points, 2);
    ExpectNear(closed.GetContour()->GetAt(1)->GetMidPoint(), CPoint2D(16, 5), 1e-9);
    EXPECT_DOUBLE_EQ(closed.GetExtents().xmax, 16.0);

    CEntPline open(LineArcLine(CPoint2D(0, 10)));
    open.GetEditPoints(points);
    points[4] = CPoint2D(-3, 12);
    // Index 4 moves the open chain's end; index 1 moves the vertex shared by the first line's end
    // and the arc's start.
    open.SetEditPoints(points, 4);
    points[1] = CPoint2D(10, -1);
    open.SetEditPoints(points, 1);
    ExpectVertices(open, {CPoint2D(0, 0), CPoint2D(10, -1), CPoint2D(10, 10), CPoint2D(-3, 12)});

    // An empty list and an index past the last point both change nothing.
    open.SetEditPoints({}, 0);
    open.SetEditPoints(points, 9);
    ExpectVertices(open, {CPoint2D(0, 0), CPoint2D(10, -1), CPoint2D(10, 10), CPoint2D(-3, 12)});
}

TEST_F(PlineTest, TransformsKeepTheReferencePointOnTheStart)
{
    CEntPline pline(LineArcLine(CPoint2D(0, 10)));
    // The 45 degree mirror leaves every vertex where it was.
    pline.Mirror(45.0);
    ExpectVertices(pline, {CPoint2D(0, 0), CPoint2D(10, 0), CPoint2D(10, 10), CPoint2D(0, 10)});

    // The axis runs through the box centre (7.5, 5). At 0 degrees y becomes 10 - y, swapping top
    // and bottom, while the arc's middle (15, 5) lies on the axis and stays. At 90 degrees x
    // becomes 15 - x, sending that middle to (0, 5).
    pline.Mirror(0.0);
    ExpectVertices(pline, {CPoint2D(0, 10), CPoint2D(10, 10), CPoint2D(10, 0), CPoint2D(0, 0)});
    ExpectNear(pline.GetCenter(), CPoint2D(7.5, 5), 1e-9);
    ExpectNear(pline.GetContour()->GetAt(1)->GetMidPoint(), CPoint2D(15, 5), 1e-9);
    pline.Mirror(90.0);
    ExpectNear(pline.GetContour()->GetAt(1)->GetMidPoint(), CPoint2D(0, 5), 1e-9);
    ExpectNear(pline.GetCenter(), CPoint2D(7.5, 5), 1e-9);

    CEntPline square(Square());
    square.Move(1, 2);
    ExpectNear(square.GetRefPoint(), CPoint2D(1, 2));
    // A quarter turn about (1, 2) takes (11, 2) to (1, 12), (11, 12) to (-9, 12) and (1, 12) to
    // (-9, 2). Halving about (1, 12) then brings the start to (1, 7) and the width to 5.
    square.Rotate(90.0, CPoint2D(1, 2));
    ExpectVertices(square, {CPoint2D(1, 2), CPoint2D(1, 12), CPoint2D(-9, 12), CPoint2D(-9, 2), CPoint2D(1, 2)});
    square.Scale(CPoint2D(1, 12), 0.5);
    ExpectNear(square.GetRefPoint(), CPoint2D(1, 7));
    EXPECT_DOUBLE_EQ(square.GetExtents().GetWidth(), 5.0);
}

TEST_F(PlineTest, PropertiesAttributesAndSnaps)
{
    const std::unique_ptr<CEntPline> open = Pline(LineArcLine(CPoint2D(0, 10)));
    // The open chain's length is 10 + 5 * pi + 10, which is 35.708 to three places; the fixture's
    // layer shows as Cut.
    EXPECT_EQ(open->PropertiesText(), QStringLiteral(" Pline Properties\n NoSegs: 3\n Length: 35.708\n Layer: Cut"));
    // Clockwise, so its signed area is negative; areas show in square metres.
    const std::unique_ptr<CEntPline> closed =
        Pline(Chain({CPoint2D(0, 0), CPoint2D(0, 1500), CPoint2D(1000, 1500), CPoint2D(1000, 0)}, true));
    // A 1000 by 1500 mm rectangle has length 5000 and an area of 1.5 million square millimetres,
    // shown as 1.5 square metres.
    EXPECT_EQ(closed->PropertiesText(),
              QStringLiteral(" Pline Properties\n NoSegs: 4\n Length: 5000\n Area: 1.5\n Layer: Cut"));

    double value = 0.0;
    EXPECT_TRUE(open->GetAttribute(QStringLiteral("Length"), value));
    EXPECT_NEAR(value, 20.0 + 5.0 * std::numbers::pi, 1e-9);
    EXPECT_FALSE(open->GetAttribute(QStringLiteral("Radius"), value));
    EXPECT_FALSE(open->GetAttribute(QStringLiteral("length"), value));

    // With the cursor at (14, 1), the nearest end is (10, 0) and the nearest midpoint is the arc's
    // (15, 5). The perpendicular foot lies on the arc, 5 from its centre. The chain offers no
    // centre.
    FakeSnapCollector collector(CPoint2D(14, 1));
    EXPECT_TRUE(open->Snap(collector, SNAP_ENDPOINT));
    EXPECT_TRUE(open->Snap(collector, SNAP_MIDPOINT));
    EXPECT_TRUE(open->Snap(collector, SNAP_PERPENDICULAR));
    EXPECT_FALSE(open->Snap(collector, SNAP_CENTRE));
    EXPECT_FALSE(open->Snap(collector, SNAP_POINT));
    ASSERT_EQ(collector.offers.size(), 3u);
    ExpectNear(collector.offers[0].point, CPoint2D(10, 0));
    ExpectNear(collector.offers[1].point, CPoint2D(15, 5));
    EXPECT_NEAR(Distance(collector.offers[2].point, CPoint2D(10, 5)), 5.0, 1e-9);
    EXPECT_EQ(collector.offers[2].kind, SNAP_PERPENDICULAR);

    double distance = 0.0;
    // (5, -3) is nearest the first line, at its foot (5, 0), 3 away.
    ExpectNear(open->NearestPoint(CPoint2D(5, -3), distance), CPoint2D(5, 0));
    EXPECT_DOUBLE_EQ(distance, 3.0);
}

TEST_F(PlineTest, ExplodeAndDxfHandOverTheSegments)
{
    const std::unique_ptr<CEntPline> pline = Pline(LineArcLine(CPoint2D(0, 10)));
    EntityList pieces;
    // Each segment becomes its own entity, and the arc keeps its 180 degree sweep. The DXF writer
    // gets the whole chain as one three-segment contour on layer 4.
    EXPECT_EQ(pline->Explode(pieces), 3);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_NE(dynamic_cast<CEntLine*>(pieces[0].get()), nullptr);
    const auto* arc = dynamic_cast<CEntArc*>(pieces[1].get());
    ASSERT_NE(arc, nullptr);
    EXPECT_DOUBLE_EQ(arc->GetArc().GetIncludedAngle(), 180.0);
    EXPECT_NE(dynamic_cast<CEntLine*>(pieces[2].get()), nullptr);
    ExpectInherited(pieces);

    FakeDxfWriter writer;
    EXPECT_TRUE(pline->WriteDxf(writer, 4));
    ASSERT_EQ(writer.contours.size(), 1u);
    EXPECT_EQ(writer.contours[0]->GetCount(), 3);
    EXPECT_EQ(writer.layers[0], 4);
}

TEST_F(PlineTest, EntityFromContourBySegmentCount)
{
    // One line segment yields a CEntLine on no layer, and one full circle yields a CEntArc. More
    // segments yield a CEntPline that takes over the very contour passed in, and null yields null.
    auto line = CreateEntityFromContour(Chain({CPoint2D(0, 0), CPoint2D(4, 0)}, false));
    ASSERT_NE(dynamic_cast<CEntLine*>(line.get()), nullptr);
    ExpectNear(static_cast<CEntLine*>(line.get())->GetLine().GetEndPoint(), CPoint2D(4, 0));
    EXPECT_EQ(line->GetLayer(), nullptr);

    auto arc = CreateEntityFromContour(std::make_unique<CContour2D>(std::make_unique<CArc2D>(CPoint2D(1, 1), 2.0)));
    ASSERT_NE(dynamic_cast<CEntArc*>(arc.get()), nullptr);
    EXPECT_TRUE(static_cast<CEntArc*>(arc.get())->GetArc().IsFullCircle());

    std::unique_ptr<CContour2D> square = Square();
    const CContour2D* owned = square.get();
    auto pline = CreateEntityFromContour(std::move(square));
    ASSERT_NE(dynamic_cast<CEntPline*>(pline.get()), nullptr);
    EXPECT_EQ(static_cast<CEntPline*>(pline.get())->GetContour(), owned) << "takes the contour over";
    EXPECT_DOUBLE_EQ(pline->GetExtents().xmax, 10.0);

    EXPECT_EQ(CreateEntityFromContour(nullptr), nullptr);
}

TEST_F(PlineTest, BreakRemovesThePartBetweenThePoints)
{
    const std::unique_ptr<CEntPline> pline = Pline(LineArcLine(CPoint2D(0, 10)));
    EntityList pieces;
    // The break points project to (2, 0) and (5, 10), and the part between them goes. The first
    // piece, a single segment, comes back as a CEntLine; the rest is the chain from (5, 10) to the
    // end.
    EXPECT_TRUE(pline->Break(CPoint2D(2, 0), CPoint2D(5, 10), pieces));
    ASSERT_EQ(pieces.size(), 2u);
    ExpectVertices(*pieces[0], {CPoint2D(0, 0), CPoint2D(2, 0)});
    ExpectVertices(*pieces[1], {CPoint2D(5, 10), CPoint2D(0, 10)});
    EXPECT_NE(dynamic_cast<CEntLine*>(pieces[0].get()), nullptr);
    ExpectInherited(pieces);
    EXPECT_EQ(pline->GetContour()->GetCount(), 3) << "the polyline itself is unchanged";

    // Both points at one place split the chain there and remove nothing.
    pieces.clear();
    // Both points project to (5, 0), so the chain splits there into the line before it and a
    // polyline of four vertices after it.
    EXPECT_TRUE(pline->Break(CPoint2D(5, 0.1), CPoint2D(5, -0.1), pieces));
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NE(dynamic_cast<CEntLine*>(pieces[0].get()), nullptr);
    ExpectVertices(*pieces[1], {CPoint2D(5, 0), CPoint2D(10, 0), CPoint2D(10, 10), CPoint2D(0, 10)});
    EXPECT_NE(dynamic_cast<CEntPline*>(pieces[1].get()), nullptr);

    // On a locked layer, nothing is broken and no piece is made.
    layer.SetLocked(true);
    pieces.clear();
    EXPECT_FALSE(pline->Break(CPoint2D(2, 0), CPoint2D(5, 10), pieces));
    EXPECT_TRUE(pieces.empty());
}

class PlineTrimTest : public PlineTest {
protected:
    // The closed rectangle from (5, -5) to (25, 5), which crosses the x axis at 5 and 25.
    CEntPline boundary{Chain({CPoint2D(5, -5), CPoint2D(25, -5), CPoint2D(25, 5), CPoint2D(5, 5)}, true)};
    // An open chain along the x axis from 0 to 30.
    std::unique_ptr<CEntPline> axis = Pline(Chain({CPoint2D(0, 0), CPoint2D(10, 0), CPoint2D(20, 0), CPoint2D(30, 0)},
                                                   false));
};

TEST_F(PlineTrimTest, OpenChainBetweenTwoCrossings)
{
    EntityList pieces;
    // The axis crosses the boundary at x = 5 and x = 25. Picked at x = 15, between them, that
    // stretch goes and two single-segment lines remain.
    axis->Trim(boundary, CPoint2D(15, 1), pieces);
    ASSERT_EQ(pieces.size(), 2u);
    ExpectVertices(*pieces[0], {CPoint2D(0, 0), CPoint2D(5, 0)});
    ExpectVertices(*pieces[1], {CPoint2D(25, 0), CPoint2D(30, 0)});
    EXPECT_NE(dynamic_cast<CEntLine*>(pieces[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<CEntLine*>(pieces[1].get()), nullptr);
    ExpectInherited(pieces);
    EXPECT_EQ(axis->GetContour()->GetCount(), 3) << "the polyline itself is unchanged";
}

TEST_F(PlineTrimTest, OpenChainBeforeTheFirstCrossing)
{
    EntityList pieces;
    // Picked before the first crossing, only the start up to x = 5 goes. The second crossing at 25
    // does not split the remainder, which stays one polyline.
    axis->Trim(boundary, CPoint2D(2, 0), pieces);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_NE(dynamic_cast<CEntPline*>(pieces[0].get()), nullptr);
    ExpectVertices(*pieces[0], {CPoint2D(5, 0), CPoint2D(10, 0), CPoint2D(20, 0), CPoint2D(30, 0)});
}

TEST_F(PlineTrimTest, OpenChainCrossedOnce)
{
    const CEntLine wall(CPoint2D(12, -5), CPoint2D(12, 5));
    EntityList pieces;
    // The wall crosses once, at x = 12; picked after it, the chain from there to its end goes.
    axis->Trim(wall, CPoint2D(20, 0), pieces);
    ASSERT_EQ(pieces.size(), 1u);
    ExpectVertices(*pieces[0], {CPoint2D(0, 0), CPoint2D(10, 0), CPoint2D(12, 0)});
}

TEST_F(PlineTrimTest, ClosedChainWrapsOverItsStart)
{
    const std::unique_ptr<CEntPline> square = Pline(Square());
    const CEntLine wall(CPoint2D(5, -5), CPoint2D(5, 15));
    EntityList pieces;
    // The pick lies before both crossings, so the cut runs from the last crossing over
    // the start point to the first one.
    square->Trim(wall, CPoint2D(1, 0), pieces);
    ASSERT_EQ(pieces.size(), 1u);
    ExpectVertices(*pieces[0], {CPoint2D(5, 0), CPoint2D(10, 0), CPoint2D(10, 10), CPoint2D(5, 10)});

    // Picked between the crossings, the other side goes.
    pieces.clear();
    // Picked at (10, 5), between the crossings in chain order, the right side goes. The rest runs
    // from (5, 10) over the start to (5, 0).
    square->Trim(wall, CPoint2D(10, 5), pieces);
    ASSERT_EQ(pieces.size(), 1u);
    ExpectVertices(*pieces[0], {CPoint2D(5, 10), CPoint2D(0, 10), CPoint2D(0, 0), CPoint2D(5, 0)});
}

TEST_F(PlineTrimTest, ClosedChainCrossedOnceIsLeftAlone)
{
    const std::unique_ptr<CEntPline> square = Pline(Square());
    const CEntLine wall(CPoint2D(5, -5), CPoint2D(5, 5));
    for (const CPoint2D& pick : {CPoint2D(8, 10), CPoint2D(1, 0), CPoint2D(9, 0)}) {
        SCOPED_TRACE(pick.ToString().toStdString());
        EntityList pieces;
        square->Trim(wall, pick, pieces);
        EXPECT_TRUE(pieces.empty()) << "one crossing bounds no part of a closed chain";
    }
}

TEST_F(PlineTrimTest, NothingToTrimAgainst)
{
    EntityList pieces;
    // A parallel line at y = 5 never meets the axis, and a marker has no outline, so both calls
    // leave the list empty.
    axis->Trim(CEntLine(CPoint2D(0, 5), CPoint2D(30, 5)), CPoint2D(15, 0), pieces);
    EXPECT_TRUE(pieces.empty()) << "no crossing";
    axis->Trim(CEntMarker(CPoint2D(15, 0), 0), CPoint2D(15, 0), pieces);
    EXPECT_TRUE(pieces.empty()) << "a boundary without an outline";
}

TEST_F(PlineTrimTest, LinesAndArcsAreTrimmedAsPolylines)
{
    CEntLine line(CPoint2D(0, 0), CPoint2D(30, 0));
    // Copying the axis's properties puts the line on the fixture layer, so its pieces can be
    // checked for inheritance.
    line.CopyProperties(*axis);
    EntityList pieces;
    line.Trim(boundary, CPoint2D(15, 0), pieces);
    ASSERT_EQ(pieces.size(), 2u);
    ExpectVertices(*pieces[0], {CPoint2D(0, 0), CPoint2D(5, 0)});
    ExpectVertices(*pieces[1], {CPoint2D(25, 0), CPoint2D(30, 0)});
    ExpectInherited(pieces);

    // A circle crossed at (5, 0) and (-5, 0); the upper half is picked away.
    CEntArc circle(CArc2D(CPoint2D(0, 0), 5.0));
    pieces.clear();
    circle.Trim(CEntLine(CPoint2D(-10, 0), CPoint2D(10, 0)), CPoint2D(0, 6), pieces);
    ASSERT_EQ(pieces.size(), 1u);
    const auto* lower = dynamic_cast<CEntArc*>(pieces[0].get());
    ASSERT_NE(lower, nullptr);
    EXPECT_NEAR(std::fabs(lower->GetArc().GetIncludedAngle()), 180.0, 1e-6);
    // The lower half remains: a 180 degree sweep whose middle is (0, -5).
    EXPECT_NEAR(lower->GetArc().GetMidPoint().y, -5.0, 1e-6);
}

TEST_F(PlineTest, CutStartPointStartsTheClosedChainThere)
{
    CEntPline square(Square());
    // (5, 10.2) projects to (5, 10) on the top edge, and the chain restarts there. That edge is
    // split, so the chain has five segments but the same length of 40, and the reference point
    // moves with the new start.
    square.SetCutStart(CPoint2D(5, 10.2));
    ExpectVertices(square, {CPoint2D(5, 10), CPoint2D(0, 10), CPoint2D(0, 0), CPoint2D(10, 0), CPoint2D(10, 10),
                            CPoint2D(5, 10)});
    EXPECT_DOUBLE_EQ(square.GetContour()->GetLength(), 40.0);
    ExpectNear(square.GetRefPoint(), CPoint2D(5, 10));

    CEntPline atCorner(Square());
    // At a corner no segment is split; the four sides just start at (10, 10).
    atCorner.SetCutStart(CPoint2D(10, 10));
    ExpectVertices(atCorner, {CPoint2D(10, 10), CPoint2D(0, 10), CPoint2D(0, 0), CPoint2D(10, 0), CPoint2D(10, 10)});

    CEntPline open(Chain({CPoint2D(0, 0), CPoint2D(10, 0), CPoint2D(10, 10)}, false));
    open.SetCutStart(CPoint2D(10, 5));
    // An open chain keeps its start.
    ExpectVertices(open, {CPoint2D(0, 0), CPoint2D(10, 0), CPoint2D(10, 10)});
}

TEST_F(PlineTest, SmoothingReplacesTheChain)
{
    // A zigzag a hundredth of a millimetre about a straight line becomes that line.
    std::vector<CPoint2D> zigzag;
    // 21 points at x = 0 to 20 alternate between y = 1.01 and 0.99. With tolerance 0.1 they
    // collapse to one line, whose flat box is widened to the minimum height of 2.
    for (int i = 0; i <= 20; ++i)
        zigzag.emplace_back(i, i % 2 == 0 ? 1.01 : 0.99);
    CEntPline nearlyStraight(Chain(zigzag, false));
    nearlyStraight.Smooth(0.1);
    ASSERT_EQ(nearlyStraight.GetContour()->GetCount(), 1);
    EXPECT_EQ(nearlyStraight.GetContour()->GetFirst()->GetKind(), CURVE_LINE);
    EXPECT_NEAR(nearlyStraight.GetExtents().xmax, 20.0, 1e-6);
    EXPECT_NEAR(nearlyStraight.GetExtents().GetHeight(), 2.0, 1e-6);

    // A polygon on a circle becomes the circle.
    std::vector<CPoint2D> ring;
    // 36 points lie every 10 degrees on a radius-10 circle. Each chord strays only 10 * (1 - cos 5
    // degrees), about 0.038, from the circle, inside the tolerance of 0.2, so one full arc
    // replaces them.
    for (int i = 0; i < 36; ++i) {
        const double a = i * std::numbers::pi / 18.0;
        ring.emplace_back(10.0 * std::cos(a), 10.0 * std::sin(a));
    }
    CEntPline circle(Chain(ring, true));
    circle.Smooth(0.2);
    ASSERT_EQ(circle.GetContour()->GetCount(), 1);
    ASSERT_EQ(circle.GetContour()->GetFirst()->GetKind(), CURVE_ARC);
    EXPECT_NEAR(static_cast<const CArc2D*>(circle.GetContour()->GetFirst())->GetRadius(), 10.0, 0.1);
    EXPECT_NEAR(circle.GetExtents().xmax, 10.0, 0.1);

    // A wave keeps its end points and stays near its corners.
    std::vector<CPoint2D> wave;
    // The wave is a sine of amplitude 5 with 0.05 of alternating noise, smoothed with a tolerance
    // of 0.01. The ends must stay exactly in place and every input point within 0.5 of the result.
    for (int i = 0; i <= 40; ++i)
        wave.emplace_back(i, 5.0 * std::sin(i * 0.3) + (i % 2 == 0 ? 0.05 : -0.05));
    CEntPline smoothed(Chain(wave, false));
    smoothed.Smooth(0.01);
    const CContour2D* result = smoothed.GetContour();
    ExpectNear(result->GetFirst()->GetStartPoint(), wave.front(), 1e-6);
    ExpectNear(result->GetLast()->GetEndPoint(), wave.back(), 1e-6);
    for (const CPoint2D& p : wave) {
        double t = 0.0;
        EXPECT_LT(Distance(result->GetNearestPoint(p, t), p), 0.5);
    }
}

TEST_F(PlineTest, ExtensionReplacesTheChainByACopy)
{
    CEntPline pline(Chain({CPoint2D(0, 0), CPoint2D(10, 0), CPoint2D(10, 5)}, false));
    const std::unique_ptr<CContour2D> extended = Chain({CPoint2D(0, 0), CPoint2D(10, 0), CPoint2D(10, 9)}, false);
    EntityList created;
    // The extension replaces the chain with a copy of the given contour instead of taking it over,
    // creates no entities, and rebuilds the extents.
    ApplyExtension(&pline, extended.get(), {}, created);
    EXPECT_TRUE(created.empty());
    ExpectVertices(pline, {CPoint2D(0, 0), CPoint2D(10, 0), CPoint2D(10, 9)});
    EXPECT_NE(pline.GetContour(), extended.get());
    EXPECT_DOUBLE_EQ(pline.GetExtents().ymax, 9.0);
}

TEST_F(PlineTest, LayerSeesWhetherTheSelectedPolylineIsClosed)
{
    // Ownership moves into the layer, and the raw pointer is kept so the polyline can be selected
    // later.
    auto add = [&](std::unique_ptr<CContour2D> contour) {
        auto pline = std::make_unique<CEntPline>(std::move(contour));
        CEntPline* raw = pline.get();
        layer.AddEntity(std::move(pline));
        return raw;
    };
    CEntPline* open = add(Chain({CPoint2D(0, 0), CPoint2D(5, 0), CPoint2D(5, 5)}, false));
    CEntPline* closed = add(Square());
    closed->Select(true, 1);
    // The closed square was added after the open chain, so with both selected under stamp 1 the
    // square decides, giving true. Once the square is deselected, the open chain decides, giving
    // false.
    EXPECT_TRUE(layer.HasSelectedClosedPline(1));
    open->Select(true, 1);
    EXPECT_TRUE(layer.HasSelectedClosedPline(1)) << "the later one in the list decides";
    closed->Select(false, 1);
    EXPECT_FALSE(layer.HasSelectedClosedPline(1));
}

} // namespace

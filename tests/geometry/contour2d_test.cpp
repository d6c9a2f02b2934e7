/*
 * Checks CContour2D, a chain of line and arc segments that it owns. Chains are built from point
 * lists, which drop points too near the previous one, or segment by segment. They are queried for
 * closure, signed area, parameters that count whole segments, nearest points and vertices. Later
 * tests transform, reverse, mirror, scale and clone chains, and the last ones check the stored
 * bytes and that damaged records leave a contour unchanged.
 */
#include "geometry/arc2d.h"
#include "geometry/contour2d.h"
#include "geometry/line2d.h"

#include "foundation/tolerance.h"
#include "geometry/geometrytest.h"
#include "support/testdata.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

// The corners run counter-clockwise from the origin. Reversing them gives the clockwise square,
// and the constructor's flag closes it.
std::unique_ptr<CContour2D> Square(double side, bool counterClockwise)
{
    std::vector<CPoint2D> corners{{0, 0}, {side, 0}, {side, side}, {0, side}};
    if (!counterClockwise)
        std::reverse(corners.begin(), corners.end());
    return std::make_unique<CContour2D>(corners, true);
}

// A "D": the line (0,0)-(2,0) and the half circle back over the top.
std::unique_ptr<CContour2D> LineAndArc()
{
    auto contour = std::make_unique<CContour2D>();
    contour->Add(std::make_unique<CLine2D>(CPoint2D(0, 0), CPoint2D(2, 0)));
    contour->Add(std::make_unique<CArc2D>(CPoint2D(1, 0), 1.0, 0.0, 180.0));
    // Refreshes the cached extents that the later tests read.
    contour->RecalcExtents();
    return contour;
}

void ExpectContinuous(const CContour2D& contour)
{
    for (int i = 0; i + 1 < contour.GetCount(); ++i)
        EXPECT_TRUE(IsSamePoint(contour.GetAt(i)->GetEndPoint(), contour.GetAt(i + 1)->GetStartPoint())) << i;
}

struct PointsCase {
    const char* name;
    std::vector<CPoint2D> points;
    bool close;
    std::vector<CPoint2D> corners; // start of every segment, then the last end
};

class ContourFromPointsTest : public testing::TestWithParam<PointsCase> {};

// (10, 0.0005) lies 0.0005 from (10, 0) and is dropped, as is (10.0004, 10) next to (10, 10). A
// dropped last point, or one near the first, lets the closing segment end exactly on the first
// point. Two points closed give a line out and the same line back.
TEST_P(ContourFromPointsTest, BuildsAContinuousChainWithoutSlivers)
{
    const PointsCase& c = GetParam();
    const CContour2D contour(c.points, c.close);
    ASSERT_EQ(contour.GetCount() + 1, static_cast<int>(c.corners.size())) << c.name;
    for (int i = 0; i < contour.GetCount(); ++i) {
        ExpectNear(contour.GetAt(i)->GetStartPoint(), c.corners[i], 0.0);
        EXPECT_GE(contour.GetAt(i)->GetLength(), LOOSE_EPSILON) << c.name << " segment " << i;
    }
    ExpectNear(contour.GetLast()->GetEndPoint(), c.corners.back(), 0.0);
    ExpectContinuous(contour);
    EXPECT_EQ(contour.IsClosed(), c.close) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Contour2D, ContourFromPointsTest,
    testing::Values(
        PointsCase{"skips a point too close", {{0, 0}, {10, 0}, {10, 0.0005}, {10, 10}}, true,
                   {{0, 0}, {10, 0}, {10, 10}, {0, 0}}},
        PointsCase{"open", {{0, 0}, {10, 0}, {10, 0.0005}, {10, 10}}, false, {{0, 0}, {10, 0}, {10, 10}}},
        PointsCase{"final point near the first", {{0, 0}, {10, 0}, {10, 10}, {0, 0.0005}}, true,
                   {{0, 0}, {10, 0}, {10, 10}, {0, 0}}},
        PointsCase{"final point within 1e-5 of the first", {{0, 0}, {10, 0}, {10, 10}, {0, 5e-6}}, true,
                   {{0, 0}, {10, 0}, {10, 10}, {0, 0}}},
        PointsCase{"already closed", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, true,
                   {{0, 0}, {10, 0}, {10, 10}, {0, 0}}},
        PointsCase{"skipped final point", {{0, 0}, {10, 0}, {10, 10}, {10.0004, 10}}, true,
                   {{0, 0}, {10, 0}, {10, 10}, {0, 0}}},
        PointsCase{"two points closed", {{0, 0}, {3, 4}}, true, {{0, 0}, {3, 4}, {0, 0}}}),
    CaseName());

// The later points of the crowded list lie 0.0005 from the first, so they are dropped and fewer
// than two points remain.
TEST(Contour2D, FewerThanTwoPointsMakeNoChain)
{
    const std::vector<CPoint2D> one{{1, 1}};
    EXPECT_EQ(CContour2D(one, true).GetCount(), 0);
    const std::vector<CPoint2D> crowded{{1, 1}, {1.0005, 1}, {1, 1.0005}};
    EXPECT_EQ(CContour2D(crowded, true).GetCount(), 0);
}

// The counter-clockwise square gives +100 and the clockwise one -100. The D's corner polygon has
// only two points and adds nothing, so its area is the half-circle segment, pi/2.
TEST(Contour2D, AreaIsSignedBySense)
{
    EXPECT_NEAR(Square(10, true)->GetArea(), 100.0, 1e-9);
    EXPECT_NEAR(Square(10, false)->GetArea(), -100.0, 1e-9);
    EXPECT_NEAR(CContour2D(std::make_unique<CArc2D>(CPoint2D(5, 5), 1.0)).GetArea(), pi, 1e-12);
    EXPECT_NEAR(LineAndArc()->GetArea(), pi / 2.0, 1e-12);
    EXPECT_EQ(ContourArea(nullptr), 0.0);
}

// The polygon part of the area counts the start of every segment with a length once, in
// chain order, and nothing of a segment without one; arcs add their segment areas.
TEST(Contour2D, AreaIsThePolygonOfTheCornersPlusTheArcs)
{
    CContour2D contour;
    contour.Add(std::make_unique<CLine2D>(CPoint2D(0.3, 0.1), CPoint2D(10.7, 0.2)));
    contour.Add(std::make_unique<CLine2D>(CPoint2D(10.7, 0.2), CPoint2D(10.7, 0.2))); // no length
    contour.Add(std::make_unique<CArc2D>(CPoint2D(10.7, 0.2), CPoint2D(13.1, 5.3), CPoint2D(10.9, 9.7)));
    contour.Add(std::make_unique<CLine2D>(CPoint2D(10.9, 9.7), CPoint2D(0.3, 0.1)));
    ASSERT_TRUE(contour.IsClosed());
    const std::vector<CPoint2D> corners{{0.3, 0.1}, {10.7, 0.2}, {10.9, 9.7}};
    double polygon = 0.0;
    ASSERT_TRUE(PolygonArea(corners, polygon));
    const double arc = static_cast<const CArc2D*>(contour.GetAt(2))->GetSegmentArea();
    EXPECT_NE(arc, 0.0);
    EXPECT_EQ(contour.ComputeArea(), polygon + arc);
}

// The last end stops 2e-6 from the first start, which leaves the chain open. An open or empty
// chain has area 0, both computed and cached.
TEST(Contour2D, AlmostClosedChainIsOpenAndKeepsItsCachedArea)
{
    CContour2D contour;
    contour.Add(std::make_unique<CLine2D>(CPoint2D(0, 0), CPoint2D(10, 0)));
    contour.Add(std::make_unique<CLine2D>(CPoint2D(10, 0), CPoint2D(10, 10)));
    contour.Add(std::make_unique<CLine2D>(CPoint2D(10, 10), CPoint2D(2e-6, 0)));
    EXPECT_FALSE(contour.IsClosed());
    EXPECT_EQ(contour.ComputeArea(), 0.0);
    EXPECT_EQ(contour.GetArea(), 0.0);

    CContour2D empty;
    EXPECT_FALSE(empty.IsClosed());
    EXPECT_EQ(empty.GetArea(), 0.0);
}

TEST(Contour2D, CachedAreaSurvivesMirrorUntilRecomputed)
{
    auto square = Square(10, true);
    EXPECT_NEAR(square->GetArea(), 100.0, 1e-9);
    // Mirroring flips the sense, but GetArea keeps returning the cached +100, while ComputeArea
    // works the area out afresh as -100.
    square->Mirror(true);
    EXPECT_NEAR(square->GetArea(), 100.0, 1e-9);
    EXPECT_NEAR(square->ComputeArea(), -100.0, 1e-9);
}

// The integer part of a parameter picks the segment and the fraction runs along it. So 1.5 is
// halfway up the second side, (10, 5), and 4.0, the end of the fourth side, is back at the origin.
TEST(Contour2D, ParametersCountSegments)
{
    const auto square = Square(10, true);
    ExpectNear(square->PointAt(4.0), CPoint2D(0, 0));
    ExpectNear(square->PointAt(1.5), CPoint2D(10, 5));
    ExpectNear(square->PointAt(0.0), CPoint2D(0, 0));
    EXPECT_EQ(CContour2D().GetCount(), 0);
}

// From (1, 5) the nearest point is the arc's top, halfway along the second segment, so 1.5. From
// (3, 0) the line's end and the arc's start are both 1 away.
TEST(Contour2D, NearestPointAndItsParameter)
{
    const auto contour = LineAndArc();
    double u = -1.0;
    ExpectNear(contour->GetNearestPoint(CPoint2D(0.5, -3), u), CPoint2D(0.5, 0));
    EXPECT_NEAR(u, 0.25, 1e-12);
    ExpectNear(contour->GetNearestPoint(CPoint2D(1, 5), u), CPoint2D(1, 1));
    EXPECT_NEAR(u, 1.5, 1e-12);
    // The shared corner is the end of the line and the start of the arc: the line wins.
    ExpectNear(contour->GetNearestPoint(CPoint2D(3, 0), u), CPoint2D(2, 0));
    EXPECT_NEAR(u, 1.0, 1e-12);

    // The on-chain tolerance lies between these two distances from the arc.
    EXPECT_TRUE(contour->IsPointOn(CPoint2D(1, 1.0009)));
    EXPECT_FALSE(contour->IsPointOn(CPoint2D(1, 1.0011)));
    EXPECT_FALSE(CContour2D().IsPointOn(CPoint2D(0, 0)));
}

// The midpoints are the line's (1, 0) and the arc's (1, 1), and (1, 0.6) is nearer the second. In
// the open chain, (3.9, 1) is nearer the start (0, 0) than the end (8, 0). (4, 1), equally far
// from both, picks the last segment.
TEST(Contour2D, NearestVertexMidPointAndEndSegment)
{
    const auto contour = LineAndArc();
    ExpectNear(contour->GetNearestVertex(CPoint2D(1.9, 0.5)), CPoint2D(2, 0));
    ExpectNear(contour->GetNearestMidPoint(CPoint2D(1, 0.6)), CPoint2D(1, 1));
    ExpectNear(contour->GetNearestMidPoint(CPoint2D(1, 0.4)), CPoint2D(1, 0));

    CContour2D open;
    open.Add(std::make_unique<CLine2D>(CPoint2D(0, 0), CPoint2D(4, 0)));
    open.Add(std::make_unique<CLine2D>(CPoint2D(4, 0), CPoint2D(8, 0)));
    EXPECT_EQ(open.GetNearerEndSegment(CPoint2D(3.9, 1)), open.GetFirst());
    EXPECT_EQ(open.GetNearerEndSegment(CPoint2D(4, 1)), open.GetLast());
    EXPECT_EQ(CContour2D().GetNearerEndSegment(CPoint2D(0, 0)), nullptr);
}

// An empty chain's box runs from 1e6 down to -1e6. A contour made from one arc keeps a zero box
// until RecalcExtents, which then gives the circle's bounds of 3 and 7.
TEST(Contour2D, ExtentsCoverArcsAndStartOutForAnEmptyChain)
{
    const CBox2D box = LineAndArc()->GetExtents();
    EXPECT_NEAR(box.xmin, 0.0, 1e-12);
    EXPECT_NEAR(box.ymin, 0.0, 1e-12);
    EXPECT_NEAR(box.xmax, 2.0, 1e-12);
    EXPECT_NEAR(box.ymax, 1.0, 1e-12);

    CContour2D circle(std::make_unique<CArc2D>(CPoint2D(5, 5), 2.0, 45.0, -360.0));
    EXPECT_EQ(circle.GetExtents().GetWidth(), 0.0); // not yet recalculated
    circle.RecalcExtents();
    EXPECT_EQ(circle.GetExtents().xmin, 3.0);
    EXPECT_EQ(circle.GetExtents().ymax, 7.0);

    CContour2D empty;
    empty.RecalcExtents();
    const CBox2D none = empty.GetExtents();
    EXPECT_EQ(none.xmin, 1e6);
    EXPECT_EQ(none.ymin, 1e6);
    EXPECT_EQ(none.xmax - none.xmin, -2e6);
    EXPECT_EQ(none.ymax - none.ymin, -2e6);
}

// The first chain ends with a line, so that line's end moves onto the arc's start (0, 0). In the
// second chain the arc already ends at (0, 0), so the line that begins the chain has its start
// moved there instead.
TEST(Contour2D, ClosingMovesALineEnd)
{
    CContour2D lastLine;
    lastLine.Add(std::make_unique<CArc2D>(CPoint2D(1, 0), 1.0, 180.0, -180.0));
    lastLine.Add(std::make_unique<CLine2D>(CPoint2D(2, 0), CPoint2D(0.5, -0.1)));
    EXPECT_TRUE(lastLine.Close());
    ExpectNear(lastLine.GetLast()->GetEndPoint(), CPoint2D(0, 0));

    CContour2D firstLine;
    firstLine.Add(std::make_unique<CLine2D>(CPoint2D(0.1, 0.1), CPoint2D(2, 0)));
    firstLine.Add(std::make_unique<CArc2D>(CPoint2D(1, 0), 1.0, 0.0, 180.0));
    EXPECT_TRUE(firstLine.Close());
    EXPECT_TRUE(IsSamePoint(firstLine.GetFirst()->GetStartPoint(), CPoint2D(0, 0)));
}

// The second arc ends at 270°. Closing rebuilds it round the same centre to end at the first arc's
// start, 0°, so it sweeps 270° from 90°.
TEST(Contour2D, ClosingTwoArcsRebuildsTheLastThroughTheStart)
{
    CContour2D arcs;
    arcs.Add(std::make_unique<CArc2D>(CPoint2D(0, 0), 1.0, 0.0, 90.0));
    arcs.Add(std::make_unique<CArc2D>(CPoint2D(0, 0), 1.0, 90.0, 180.0));
    EXPECT_TRUE(arcs.Close());
    const auto* last = dynamic_cast<const CArc2D*>(arcs.GetLast());
    ASSERT_NE(last, nullptr);
    EXPECT_NEAR(last->GetIncludedAngle(), 270.0, 1e-9);
    ExpectNear(last->GetCentre(), CPoint2D(0, 0));
}

TEST(Contour2D, ClosingOneArcGivesItsOwnFullCircle)
{
    // A single arc becomes the whole circle of its centre, radius and start angle and keeps its
    // sense, so the area is plus or minus 4pi for radius 2. An empty chain cannot be closed.
    for (double included : {270.0, -100.0, 1.0}) {
        CContour2D contour(std::make_unique<CArc2D>(CPoint2D(3, 4), 2.0, 30.0, included));
        EXPECT_TRUE(contour.Close()) << included;
        const auto* arc = dynamic_cast<const CArc2D*>(contour.GetFirst());
        ASSERT_NE(arc, nullptr);
        ExpectNear(arc->GetCentre(), CPoint2D(3, 4));
        EXPECT_EQ(arc->GetRadius(), 2.0);
        EXPECT_EQ(arc->GetStartAngle(), 30.0);
        EXPECT_EQ(arc->GetIncludedAngle(), included < 0 ? -360.0 : 360.0);
        EXPECT_NEAR(contour.ComputeArea(), included < 0 ? -4.0 * pi : 4.0 * pi, 1e-9);
    }
    EXPECT_FALSE(CContour2D().Close());
}

// AddJoined returns the new count and moves the added segment's start onto the chain end. The
// line's start goes from (1.5, 0) to (1, 0), and the arc's start goes to (1, 5) while its end
// stays at the old arc's end.
TEST(Contour2D, AddJoinedStartsTheSegmentAtTheChainEnd)
{
    CContour2D contour;
    contour.Add(std::make_unique<CLine2D>(CPoint2D(0, 0), CPoint2D(1, 0)));
    EXPECT_EQ(contour.AddJoined(std::make_unique<CLine2D>(CPoint2D(1.5, 0), CPoint2D(1, 5))), 2);
    ExpectNear(contour.GetLast()->GetStartPoint(), CPoint2D(1, 0));

    const CArc2D old(CPoint2D(0, 5), 1.0, 0.0, 180.0);
    contour.AddJoined(old.Clone());
    const auto* arc = dynamic_cast<const CArc2D*>(contour.GetLast());
    ASSERT_NE(arc, nullptr);
    ExpectNear(arc->GetStartPoint(), CPoint2D(1, 5));
    ExpectNear(arc->GetEndPoint(), old.GetEndPoint());
    ExpectContinuous(contour);
}

// Lines shorter than 0.001 are refused with 0 and not added.
TEST(Contour2D, AddLineRefusesShortLines)
{
    CContour2D contour;
    EXPECT_EQ(contour.AddLine(CPoint2D(0, 0), CPoint2D(0.0009, 0)), 0);
    EXPECT_EQ(contour.AddLine(CPoint2D(0, 0), CPoint2D(0.001, 0)), 1);
    EXPECT_EQ(contour.GetCount(), 1);
}

// Removing the second side leaves a gap, because the next segment keeps its start at (10, 10).
// RemoveAll hands the segments back and empties the chain.
TEST(Contour2D, RemovingSegments)
{
    auto square = Square(10, true);
    square->RemoveAt(1);
    EXPECT_EQ(square->GetCount(), 3);
    ExpectNear(square->GetAt(1)->GetStartPoint(), CPoint2D(10, 10));
    const CurveArray taken = square->RemoveAll();
    EXPECT_EQ(taken.size(), 3u);
    EXPECT_EQ(square->GetCount(), 0);
}

// GetVertices replaces the vector's contents and returns the count. The closed D gives its two
// corners and the arc's middle without repeating the closing point, and the open line gives both
// of its ends.
TEST(Contour2D, VerticesIncludeArcMiddles)
{
    std::vector<CPoint2D> points{{9, 9}};
    EXPECT_EQ(LineAndArc()->GetVertices(points), 3);
    ExpectNear(points[0], CPoint2D(0, 0));
    ExpectNear(points[1], CPoint2D(2, 0));
    ExpectNear(points[2], CPoint2D(1, 1));

    CContour2D open;
    open.Add(std::make_unique<CLine2D>(CPoint2D(0, 0), CPoint2D(1, 0)));
    EXPECT_EQ(open.GetVertices(points), 2);
    EXPECT_NEAR(LineAndArc()->GetLength(), 2.0 + pi, 1e-12);
    EXPECT_TRUE(LineAndArc()->HasArcs());
    EXPECT_FALSE(open.HasArcs());
}

// Every segment's end points, for comparisons after round trips.
std::vector<CPoint2D> EndPoints(const CContour2D& contour)
{
    std::vector<CPoint2D> points;
    for (int i = 0; i < contour.GetCount(); ++i) {
        points.push_back(contour.GetAt(i)->GetStartPoint());
        points.push_back(contour.GetAt(i)->GetEndPoint());
    }
    return points;
}

void ExpectSamePoints(const std::vector<CPoint2D>& actual, const std::vector<CPoint2D>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        ExpectNear(actual[i], expected[i]);
}

// Reversing turns round both the order and each segment, so the chain now starts with the arc,
// running clockwise over the top from (0, 0) to (2, 0).
TEST(Contour2D, ReversingTwiceGivesTheChainBack)
{
    const auto contour = LineAndArc();
    const std::vector<CPoint2D> before = EndPoints(*contour);
    contour->Reverse();
    ExpectNear(contour->GetFirst()->GetStartPoint(), CPoint2D(0, 0));
    ExpectNear(contour->GetFirst()->GetEndPoint(), CPoint2D(2, 0), 1e-12);
    EXPECT_EQ(contour->GetFirst()->GetKind(), CURVE_ARC);
    ExpectContinuous(*contour);
    contour->Reverse();
    ExpectSamePoints(EndPoints(*contour), before);
}

// Transform rotates about the origin, then shifts: (2, 0) turns to (0, 2) and moves to (5, 1). The
// circle centred at (-3, -3) turns to (3, -3) and moves to (8, -4). The inverse therefore shifts
// back first and rotates back second.
TEST(Contour2D, TransformAndItsInverseGiveTheChainBack)
{
    const auto contour = LineAndArc();
    contour->Add(std::make_unique<CArc2D>(CPoint2D(-3, -3), 1.0));
    const std::vector<CPoint2D> before = EndPoints(*contour);
    contour->Transform(90.0, 5.0, -1.0);
    ExpectNear(contour->GetFirst()->GetEndPoint(), CPoint2D(5, 1));
    ExpectNear(contour->GetAt(1)->GetEndPoint(), CPoint2D(5, -1));
    EXPECT_NEAR(contour->GetExtents().xmin, 4.0, 1e-12);
    EXPECT_NEAR(contour->GetExtents().ymin, -5.0, 1e-12); // the circle, now about (8, -4)
    contour->Transform(0.0, -5.0, 1.0);
    contour->Transform(-90.0, 0.0, 0.0);
    ExpectSamePoints(EndPoints(*contour), before);
}

// Mirror(true) negates y and Mirror(false) negates x, as the arc's middle going to (1, -1) and the
// box reaching x = -2 show. The mirrored D runs clockwise, so its area turns negative.
TEST(Contour2D, MirroringTwiceGivesTheChainBack)
{
    const auto contour = LineAndArc();
    const std::vector<CPoint2D> before = EndPoints(*contour);
    contour->Mirror(true);
    ExpectNear(contour->GetAt(1)->GetMidPoint(), CPoint2D(1, -1));
    ExpectContinuous(*contour);
    EXPECT_NEAR(contour->ComputeArea(), -pi / 2.0, 1e-12);
    EXPECT_NEAR(contour->GetExtents().ymin, -1.0, 1e-12);
    contour->Mirror(true);
    contour->Mirror(false);
    EXPECT_NEAR(contour->GetExtents().xmin, -2.0, 1e-12);
    contour->Mirror(false);
    ExpectSamePoints(EndPoints(*contour), before);
}

// Scaling by 3 about (2, 0) takes (0, 0) to (-4, 0) and the arc's top to (-1, 3). Unlike Mirror,
// this leaves GetArea up to date at nine times pi/2.
TEST(Contour2D, ScalingAboutABasePoint)
{
    const auto contour = LineAndArc();
    contour->Scale(CPoint2D(2, 0), 3.0);
    ExpectNear(contour->GetFirst()->GetStartPoint(), CPoint2D(-4, 0));
    ExpectNear(contour->GetAt(1)->GetMidPoint(), CPoint2D(-1, 3));
    EXPECT_NEAR(contour->GetArea(), 9.0 * pi / 2.0, 1e-9);
    EXPECT_NEAR(contour->GetExtents().GetWidth(), 6.0, 1e-12);
}

// An empty contour clones to null. Moving a segment of the copy leaves the original in place, and
// the copy keeps the extents.
TEST(Contour2D, CloneIsADeepCopy)
{
    EXPECT_EQ(CContour2D().Clone(), nullptr);
    const auto contour = LineAndArc();
    const auto copy = contour->Clone();
    ASSERT_NE(copy, nullptr);
    copy->GetFirst()->Move(1, 1);
    ExpectNear(contour->GetFirst()->GetStartPoint(), CPoint2D(0, 0), 0.0);
    EXPECT_EQ(copy->GetAt(1)->GetKind(), CURVE_ARC);
    EXPECT_NEAR(copy->GetExtents().ymax, 1.0, 1e-12);
}

TEST(Contour2D, TakesOverAnArrayOfSegments)
{
    CurveArray segments;
    segments.push_back(std::make_unique<CLine2D>(CPoint2D(0, 0), CPoint2D(2, 0)));
    segments.push_back(std::make_unique<CArc2D>(CPoint2D(1, 0), 1.0, 0.0, 180.0));
    const CContour2D contour(std::move(segments));
    EXPECT_EQ(contour.GetCount(), 2);
    EXPECT_NEAR(contour.GetExtents().ymax, 1.0, 1e-12);
    EXPECT_NEAR(contour.GetArea(), pi / 2.0, 1e-12);
}

TEST(Contour2D, PolygonAreaNeedsThreePoints)
{
    double area = 7.0;
    const std::vector<CPoint2D> two{{0, 0}, {1, 1}};
    EXPECT_FALSE(PolygonArea(two, area));
    EXPECT_EQ(area, 0.0);
    const std::vector<CPoint2D> triangle{{0, 0}, {4, 0}, {0, 3}};
    EXPECT_TRUE(PolygonArea(triangle, area));
    EXPECT_EQ(area, 6.0);
}

// The stored form of LineAndArc(), shared by the archive tests.
const char* const LINE_AND_ARC_BYTES =
    "0200"
    "0100 0000000000000000 0000000000000000 0000000000000040 0000000000000000"
    "0200 000000000000F03F 0000000000000000 000000000000F03F 0000000000000000 0000000000806640";

TEST(Contour2DArchive, LineAndArcRecord)
{
    const auto contour = LineAndArc();
    const QByteArray bytes = StoredBytes(*contour);
    EXPECT_EQ(bytes, HexBytes(LINE_AND_ARC_BYTES));
    EXPECT_EQ(bytes.size(), 78);

    CContour2D loaded;
    LoadFromBytes(loaded, bytes);
    ASSERT_EQ(loaded.GetCount(), 2);
    EXPECT_EQ(loaded.GetAt(0)->GetKind(), CURVE_LINE);
    EXPECT_EQ(loaded.GetAt(1)->GetKind(), CURVE_ARC);
    EXPECT_NEAR(loaded.GetExtents().ymax, 1.0, 1e-12);
    EXPECT_NEAR(loaded.GetArea(), pi / 2.0, 1e-12);
    EXPECT_EQ(StoredBytes(loaded), bytes);
}

TEST(Contour2DArchive, EmptyContourIsItsCount)
{
    CContour2D empty;
    EXPECT_EQ(StoredBytes(empty), HexBytes("0000"));
}

TEST(Contour2DArchive, DamagedRecordsFailWithoutChangingTheContour)
{
    QByteArray unknownKind = HexBytes(LINE_AND_ARC_BYTES);
    unknownKind[36] = 3; // the second segment's kind
    // The first 70 of the 78 bytes.
    const QByteArray truncated = HexBytes(LINE_AND_ARC_BYTES).left(70);

    // Both records throw, and the contour keeps its one line, so a failed load does not replace
    // the segments it already had.
    for (const QByteArray& bytes : {unknownKind, truncated}) {
        CContour2D contour(std::make_unique<CLine2D>(CPoint2D(0, 0), CPoint2D(1, 0)));
        CArchive archive = CArchive::ForLoading(bytes);
        EXPECT_THROW(contour.Serialize(archive), CArchiveException);
        EXPECT_EQ(contour.GetCount(), 1);
    }
}

} // namespace

#include "geometry/arc2d.h"
#include "geometry/filletcentres.h"
#include "geometry/intersect2d.h"
#include "geometry/line2d.h"
#include "geometry/ray2d.h"

#include "geometry/geometrytest.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// A unit direction at angle degrees from the x axis.
CVector3D Heading(double angle)
{
    const double a = angle * std::numbers::pi / 180.0;
    return CVector3D(std::cos(a), std::sin(a));
}

struct RayCase {
    const char* name;
    CPoint2D origin1;
    CVector3D direction1;
    CPoint2D origin2;
    CVector3D direction2;
    bool found;
    CPoint2D point;
};

class RayIntersectionTest : public testing::TestWithParam<RayCase> {};

TEST_P(RayIntersectionTest, FindsTheCrossingOfTheInfiniteLines)
{
    const RayCase& c = GetParam();
    CPoint2D point(-1.0, -1.0);
    EXPECT_EQ(IntersectRays(CRay2D(c.origin1, c.direction1), CRay2D(c.origin2, c.direction2), point), c.found);
    if (c.found)
        ExpectNear(point, c.point, 1e-6);
}

// 100 tan(0.01 degree): a line through (100, 0) at 0.01 degree to the x axis meets the
// y axis here.
const double nearParallelHeight = 100.0 * std::tan(0.01 * std::numbers::pi / 180.0);

INSTANTIATE_TEST_SUITE_P(
    Ray2D, RayIntersectionTest,
    testing::Values(
        RayCase{"perpendicular", {0, 0}, {1, 0}, {5, -3}, {0, 2}, true, {5, 0}},
        RayCase{"perpendicular behind both origins", {0, 0}, {1, 0}, {-5, 3}, {0, 1}, true, {-5, 0}},
        RayCase{"inclined", {1, 1}, {1, 1}, {0, 4}, {1, -1}, true, {2, 2}},
        RayCase{"parallel", {0, 0}, {1, 0}, {0, 1}, {2, 0}, false, {}},
        RayCase{"opposite", {0, 0}, {1, 0}, {0, 1}, {-1, 0}, false, {}},
        RayCase{"on one line", {0, 0}, {1, 1}, {3, 3}, {1, 1}, false, {}},
        RayCase{"zero direction", {0, 0}, {1, 0}, {2, 2}, {0, 0}, false, {}},
        RayCase{"0.005 degree apart counts as parallel", {0, 0}, {1, 0}, {0, 1}, Heading(0.005), false, {}},
        RayCase{"0.01 degree apart meets far away", {0, 0}, {1, 0}, {0, 1}, Heading(0.01),
                true, {-1.0 / std::tan(0.01 * std::numbers::pi / 180.0), 0}},
        // The crossing lies ahead of the first origin; the product of the two cross
        // products is below 1e-5 here, which must not turn the point round.
        RayCase{"near-parallel ahead of the first origin", {0, 0}, {1, 0}, {0, nearParallelHeight}, Heading(-0.01),
                true, {100, 0}},
        RayCase{"near-parallel behind the first origin", {0, 0}, {1, 0}, {0, -nearParallelHeight}, Heading(0.01),
                true, {100, 0}},
        RayCase{"near-parallel from the other side", {200, 0}, {-1, 0}, {0, nearParallelHeight}, Heading(-0.01),
                true, {100, 0}}),
    CaseName());

TEST(Ray2D, StoresAUnitDirection)
{
    const CRay2D ray(CPoint2D(1, 2), CVector3D(3, 4));
    ExpectNear(ray.GetOrigin(), CPoint2D(1, 2));
    EXPECT_NEAR(ray.GetDirection().x, 0.6, 1e-12);
    EXPECT_NEAR(ray.GetDirection().y, 0.8, 1e-12);
    EXPECT_EQ(CRay2D(CPoint2D(), CVector3D(1e-6, 0)).GetDirection().LengthSquared(), 0.0);
}

TEST(Ray2D, SegmentsMeetOnlyWithinBothEnds)
{
    const CLine2D horizontal(CPoint2D(0, 0), CPoint2D(10, 0));
    CPoint2D point;
    EXPECT_TRUE(IntersectLineSegments(horizontal, CLine2D(CPoint2D(4, -2), CPoint2D(4, 2)), point));
    ExpectNear(point, CPoint2D(4, 0));
    // Touching at an end point counts.
    EXPECT_TRUE(IntersectLineSegments(horizontal, CLine2D(CPoint2D(10, 0), CPoint2D(12, 5)), point));
    ExpectNear(point, CPoint2D(10, 0));
    // The infinite lines cross beyond the second segment's end.
    point = CPoint2D(-7, -7);
    EXPECT_FALSE(IntersectLineSegments(horizontal, CLine2D(CPoint2D(4, 1), CPoint2D(4, 2)), point));
    ExpectNear(point, CPoint2D(-7, -7));
    EXPECT_TRUE(IntersectInfiniteLines(horizontal, CLine2D(CPoint2D(4, 1), CPoint2D(4, 2)), point));
    ExpectNear(point, CPoint2D(4, 0));
    // Overlapping segments of one line have no single crossing.
    EXPECT_FALSE(IntersectLineSegments(horizontal, CLine2D(CPoint2D(5, 0), CPoint2D(15, 0)), point));
}

TEST(Ray2D, RayMeetsASegmentOnEitherSideOfItsOrigin)
{
    const CLine2D segment(CPoint2D(0, -1), CPoint2D(0, 1));
    CPoint2D point;
    EXPECT_TRUE(IntersectRaySegment(CRay2D(CPoint2D(5, 0.5), CVector3D(1, 0)), segment, point));
    ExpectNear(point, CPoint2D(0, 0.5));
    EXPECT_FALSE(IntersectRaySegment(CRay2D(CPoint2D(5, 1.5), CVector3D(-1, 0)), segment, point));
}

TEST(Intersect2D, RayCircleParametersApplyNoTolerance)
{
    int count = -1;
    std::array<double, 2> t{};
    // The line y = 5 touches the circle of radius 5 about the origin exactly.
    EXPECT_TRUE(RayCircleParameters(CPoint2D(-10, 5), CVector3D(20, 0), CPoint2D(0, 0), 5.0, count, t));
    EXPECT_EQ(count, 1);
    EXPECT_DOUBLE_EQ(t[0], 0.5);
    EXPECT_FALSE(RayCircleParameters(CPoint2D(-10, 5.000000001), CVector3D(20, 0), CPoint2D(0, 0), 5.0, count, t));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(RayCircleParameters(CPoint2D(-10, 3), CVector3D(20, 0), CPoint2D(0, 0), 5.0, count, t));
    EXPECT_EQ(count, 2);
    EXPECT_DOUBLE_EQ(t[0], 0.3);
    EXPECT_DOUBLE_EQ(t[1], 0.7);
    EXPECT_FALSE(RayCircleParameters(CPoint2D(1, 1), CVector3D(), CPoint2D(0, 0), 5.0, count, t));
}

struct CirclesCase {
    const char* name;
    CPoint2D c1;
    double r1;
    CPoint2D c2;
    double r2;
    int code;
    std::vector<CPoint2D> points; // empty when only the distances are checked
    int count;
};

class CircleIntersectionTest : public testing::TestWithParam<CirclesCase> {};

TEST_P(CircleIntersectionTest, AnswersTheCodeAndThePoints)
{
    const CirclesCase& c = GetParam();
    IntersectionPoints points;
    int count = -1;
    EXPECT_EQ(IntersectCircles(c.c1, c.r1, c.c2, c.r2, points, count), c.code);
    ASSERT_EQ(count, c.count);
    for (int k = 0; k < count; ++k) {
        if (!c.points.empty())
            ExpectNear(points[k], c.points[k], 1e-9);
        if (c.code == INTERSECT_CROSSING) {
            EXPECT_NEAR(Distance(points[k], c.c1), c.r1, 1e-9);
            EXPECT_NEAR(Distance(points[k], c.c2), c.r2, 1e-9);
        }
    }
}

const double sqrt24_99 = std::sqrt(25.0 - 0.01);

INSTANTIATE_TEST_SUITE_P(
    Intersect2D, CircleIntersectionTest,
    testing::Values(
        CirclesCase{"crossing", {0, 0}, 5, {6, 0}, 5, INTERSECT_CROSSING, {{3, 4}, {3, -4}}, 2},
        CirclesCase{"crossing off the axes", {1, 1}, 3, {3, 2}, 2, INTERSECT_CROSSING, {}, 2},
        CirclesCase{"apart", {0, 0}, 1, {2.000001, 0}, 1, INTERSECT_NONE, {}, 0},
        CirclesCase{"touching outside", {0, 0}, 1, {2, 0}, 1, INTERSECT_TOUCHING, {{1, 0}}, 1},
        CirclesCase{"touching inside", {0, 0}, 5, {2, 0}, 3, INTERSECT_TOUCHING, {{5, 0}}, 1},
        CirclesCase{"touching inside within the band", {0, 0}, 5, {2.01, 0}, 3, INTERSECT_TOUCHING, {{5, 0}}, 1},
        CirclesCase{"touching inside, smaller first", {0, 0}, 3, {2, 0}, 5, INTERSECT_TOUCHING, {{-3, 0}}, 1},
        CirclesCase{"crossing just beyond the band", {0, 0}, 5, {2.1, 0}, 3, INTERSECT_CROSSING, {}, 2},
        CirclesCase{"one inside the other", {0, 0}, 5, {1, 0}, 2, INTERSECT_NONE, {}, 0},
        CirclesCase{"same circle", {1, 1}, 4, {1, 1}, 4, INTERSECT_SAME_CIRCLE, {}, 0},
        CirclesCase{"concentric", {0, 0}, 5, {0, 0}, 5.2, INTERSECT_NONE, {}, 0},
        CirclesCase{"equal radii, centres close", {0, 0}, 5, {0.2, 0}, 5, INTERSECT_CROSSING,
                    {{0.1, sqrt24_99}, {0.1, -sqrt24_99}}, 2},
        CirclesCase{"equal radii, centres very close", {0, 0}, 5, {0, 0.01}, 5, INTERSECT_CROSSING, {}, 2},
        CirclesCase{"nearly equal radii", {0, 0}, 5, {0.2, 0}, 5.00001, INTERSECT_CROSSING, {}, 2},
        CirclesCase{"radii 0.1 apart, centres 0.15 apart", {0, 0}, 5, {0.15, 0}, 4.9, INTERSECT_CROSSING, {}, 2}),
    CaseName());

const CArc2D quarter(CPoint2D(0, 0), 10.0, 0.0, 90.0);

TEST(Intersect2D, LineMeetsTheArcInsideItsEnds)
{
    IntersectionPoints points;
    // Crossing the arc's interior.
    ASSERT_EQ(IntersectLineArc(CLine2D(CPoint2D(0, 0), CPoint2D(20, 20)), quarter, points), 1);
    ExpectNear(points[0], CPoint2D(std::sqrt(50.0), std::sqrt(50.0)));
    // The segment ends short of the circle.
    EXPECT_EQ(IntersectLineArc(CLine2D(CPoint2D(0, 0), CPoint2D(5, 5)), quarter, points), 0);
    // The segment ends on the circle (its ends count).
    ASSERT_EQ(IntersectLineArc(CLine2D(CPoint2D(0, 6), CPoint2D(8, 6)), quarter, points), 1);
    ExpectNear(points[0], CPoint2D(8, 6));
    // Both crossings of the full circle, only one on the arc.
    EXPECT_EQ(IntersectLineCircle(CLine2D(CPoint2D(-20, 5), CPoint2D(20, 5)), quarter, points), 2);
    ASSERT_EQ(IntersectLineArc(CLine2D(CPoint2D(-20, 5), CPoint2D(20, 5)), quarter, points), 1);
    ExpectNear(points[0], CPoint2D(std::sqrt(75.0), 5));
    // Both on a half circle, in the order of the line.
    const CArc2D upper(CPoint2D(0, 0), 10.0, 0.0, 180.0);
    ASSERT_EQ(IntersectLineArc(CLine2D(CPoint2D(-20, 5), CPoint2D(20, 5)), upper, points), 2);
    ExpectNear(points[0], CPoint2D(-std::sqrt(75.0), 5));
    ExpectNear(points[1], CPoint2D(std::sqrt(75.0), 5));
    // A line of no length meets nothing.
    EXPECT_EQ(IntersectLineCircle(CLine2D(CPoint2D(10, 0), CPoint2D(10, 0)), quarter, points), 0);
}

TEST(Intersect2D, ArcEndPointsAreNotCrossings)
{
    IntersectionPoints points;
    // Tangent to the circle exactly at the arc's start point.
    const CLine2D tangent(CPoint2D(10, -5), CPoint2D(10, 5));
    EXPECT_EQ(IntersectLineCircle(tangent, quarter, points), 1);
    EXPECT_EQ(IntersectLineArc(tangent, quarter, points), 0);
    // From the start point across the far side of the circle, off the arc.
    EXPECT_EQ(IntersectLineCircle(CLine2D(CPoint2D(10, 0), CPoint2D(-30, 0)), quarter, points), 2);
    EXPECT_EQ(IntersectLineArc(CLine2D(CPoint2D(10, 0), CPoint2D(-30, 0)), quarter, points), 0);

    // Circles about (0, 0) and (5, 5) of radius 5 cross at (0, 5) and (5, 0).
    int count = -1;
    const CArc2D first(CPoint2D(0, 0), 5.0, 0.0, 90.0);
    const CArc2D second(CPoint2D(5, 5), 5.0, 180.0, 90.0);
    EXPECT_EQ(IntersectArcs(first, second, points, count), INTERSECT_NONE);
    EXPECT_EQ(count, 0);
    // Extended so that (0, 5) lies inside both arcs; (5, 0) is still an end of the first.
    const CArc2D longFirst(CPoint2D(0, 0), 5.0, 0.0, 180.0);
    const CArc2D longSecond(CPoint2D(5, 5), 5.0, 90.0, 270.0);
    EXPECT_EQ(IntersectArcs(longFirst, longSecond, points, count), INTERSECT_CROSSING);
    ASSERT_EQ(count, 1);
    ExpectNear(points[0], CPoint2D(0, 5));
}

struct SameCircleCase {
    const char* name;
    double start1, included1;
    double start2, included2;
    int code;
    int endsOf; // 1 or 2: the points are that arc's start and end; 0: none
};

class SameCircleArcsTest : public testing::TestWithParam<SameCircleCase> {};

TEST_P(SameCircleArcsTest, ComparesTheAnglesTheArcsCover)
{
    const SameCircleCase& c = GetParam();
    const CArc2D arc1(CPoint2D(2, 3), 4.0, c.start1, c.included1);
    const CArc2D arc2(CPoint2D(2, 3), 4.0, c.start2, c.included2);
    IntersectionPoints points;
    int count = -1;
    EXPECT_EQ(IntersectArcs(arc1, arc2, points, count), c.code);
    if (c.endsOf == 0) {
        EXPECT_EQ(count, 0);
        return;
    }
    const CArc2D& ends = c.endsOf == 1 ? arc1 : arc2;
    ASSERT_EQ(count, 2);
    ExpectNear(points[0], ends.GetStartPoint());
    ExpectNear(points[1], ends.GetEndPoint());
}

INSTANTIATE_TEST_SUITE_P(
    Intersect2D, SameCircleArcsTest,
    testing::Values(
        SameCircleCase{"partial overlap", 0, 90, 45, 90, INTERSECT_SAME_CIRCLE, 0},
        SameCircleCase{"first within second", 0, 90, 0, 180, INTERSECT_FIRST_WITHIN, 1},
        SameCircleCase{"second within first", 0, 180, 30, 60, INTERSECT_SECOND_WITHIN, 2},
        SameCircleCase{"apart", 0, 90, 180, 90, INTERSECT_NONE, 0},
        SameCircleCase{"ends touching", 0, 90, 90, 90, INTERSECT_SAME_CIRCLE, 0},
        SameCircleCase{"opposite senses, within", 0, 90, 180, -180, INTERSECT_FIRST_WITHIN, 1},
        SameCircleCase{"clockwise across 0 holds one", 30, -60, 350, 20, INTERSECT_SECOND_WITHIN, 2},
        SameCircleCase{"clockwise across 0 within one", 5, -10, 340, 40, INTERSECT_FIRST_WITHIN, 1},
        SameCircleCase{"clockwise across 0, same span", 10, -20, 350, 20, INTERSECT_FIRST_WITHIN, 1},
        SameCircleCase{"clockwise across 0 overlaps", 30, -60, 0, 90, INTERSECT_SAME_CIRCLE, 0},
        SameCircleCase{"clockwise across 0 apart", 30, -60, 90, 90, INTERSECT_NONE, 0},
        SameCircleCase{"both clockwise across 0", 20, -40, 10, -40, INTERSECT_SAME_CIRCLE, 0},
        // Both ends of the first lie on the second, but the first runs round the gap.
        SameCircleCase{"ends inside, running round the gap", 200, 170, 0, 270, INTERSECT_SAME_CIRCLE, 0},
        SameCircleCase{"full circle holds an arc", 0, 360, 100, 30, INTERSECT_SECOND_WITHIN, 2},
        SameCircleCase{"arc within a full circle", 100, -30, 45, 360, INTERSECT_FIRST_WITHIN, 1}),
    CaseName());

TEST(Intersect2D, SegmentsAreDispatchedByKind)
{
    const CLine2D line(CPoint2D(-20, 5), CPoint2D(20, 5));
    const CLine2D across(CPoint2D(3, -10), CPoint2D(3, 10));
    const CArc2D upper(CPoint2D(0, 0), 10.0, 0.0, 180.0);
    const CArc2D right(CPoint2D(6, 0), 10.0, 90.0, 180.0);
    IntersectionPoints points;
    int count = -1;
    EXPECT_EQ(IntersectSegments(line, across, points, count), 1);
    ExpectNear(points[0], CPoint2D(3, 5));
    EXPECT_EQ(IntersectSegments(line, upper, points, count), 2);
    EXPECT_EQ(IntersectSegments(upper, line, points, count), 2);
    ExpectNear(points[0], CPoint2D(-std::sqrt(75.0), 5));
    EXPECT_EQ(IntersectSegments(upper, right, points, count), 1);
    EXPECT_EQ(count, 1);
    ExpectNear(points[0], CPoint2D(3, std::sqrt(91.0)));
    EXPECT_EQ(IntersectSegments(across, CLine2D(CPoint2D(5, -10), CPoint2D(5, 10)), points, count), 0);
    EXPECT_EQ(count, 0);
}

// Every candidate centre lies r from both elements: at distance r from each line, or
// on a circle r from the arc's circle.
void ExpectTouchesLine(const CPoint2D& centre, const CLine2D& line, double r)
{
    EXPECT_NEAR(Distance(centre, line.GetFootPoint(centre)), r, 1e-9);
}

void ExpectTouchesCircle(const CPoint2D& centre, const CArc2D& arc, double r)
{
    const double d = Distance(centre, arc.GetCentre());
    EXPECT_NEAR(std::min(std::fabs(d - (arc.GetRadius() + r)), std::fabs(d - (arc.GetRadius() - r))), 0.0, 1e-9);
}

TEST(FilletCentres, LinesGiveFourCentresInOffsetOrder)
{
    const CLine2D along(CPoint2D(0, 0), CPoint2D(10, 0));
    const CLine2D up(CPoint2D(0, 0), CPoint2D(0, 10));
    std::vector<CPoint2D> centres{CPoint2D(99, 99)};
    EXPECT_EQ(FilletCentresLineLine(along, up, 2.0, centres), 5);
    ExpectNear(centres[0], CPoint2D(99, 99));
    ExpectNear(centres[1], CPoint2D(-2, 2));
    ExpectNear(centres[2], CPoint2D(2, 2));
    ExpectNear(centres[3], CPoint2D(-2, -2));
    ExpectNear(centres[4], CPoint2D(2, -2));

    const CLine2D inclined(CPoint2D(1, 1), CPoint2D(4, 5));
    centres.clear();
    EXPECT_EQ(FilletCentresLineLine(along, inclined, 1.5, centres), 4);
    for (const CPoint2D& c : centres) {
        ExpectTouchesLine(c, along, 1.5);
        ExpectTouchesLine(c, inclined, 1.5);
    }
}

TEST(FilletCentres, ParallelLinesGiveNone)
{
    std::vector<CPoint2D> centres;
    EXPECT_EQ(FilletCentresLineLine(CLine2D(CPoint2D(0, 0), CPoint2D(10, 0)), CLine2D(CPoint2D(0, 3), CPoint2D(-5, 3)),
                                    1.0, centres),
              0);
    // Short lines are judged by their angle, not by the size of their equations.
    EXPECT_EQ(FilletCentresLineLine(CLine2D(CPoint2D(0, 0), CPoint2D(0.001, 0)),
                                    CLine2D(CPoint2D(0, 0), CPoint2D(0, 0.001)), 1.0, centres),
              4);
}

TEST(FilletCentres, ArcsApartTryOnlyTheOuterOffsets)
{
    const CArc2D left(CPoint2D(0, 0), 5.0);
    const CArc2D right(CPoint2D(12, 0), 5.0);
    std::vector<CPoint2D> centres;
    ASSERT_EQ(FilletCentresArcArc(left, right, 2.0, centres), 2);
    ExpectNear(centres[0], CPoint2D(6, std::sqrt(13.0)));
    ExpectNear(centres[1], CPoint2D(6, -std::sqrt(13.0)));
}

TEST(FilletCentres, CrossingArcsTryAllOffsets)
{
    const CArc2D left(CPoint2D(0, 0), 5.0, 0.0, 90.0);
    const CArc2D right(CPoint2D(6, 0), 5.0, 90.0, 90.0);
    std::vector<CPoint2D> centres;
    ASSERT_EQ(FilletCentresArcArc(left, right, 1.0, centres), 8);
    // The first pair lies on the circles of radius 6 about both centres.
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(Distance(centres[k], left.GetCentre()), 6.0, 1e-9);
        EXPECT_NEAR(Distance(centres[k], right.GetCentre()), 6.0, 1e-9);
    }
    for (const CPoint2D& c : centres) {
        ExpectTouchesCircle(c, left, 1.0);
        ExpectTouchesCircle(c, right, 1.0);
    }
    // A radius larger than the arcs leaves only the outer offsets.
    centres.clear();
    EXPECT_EQ(FilletCentresArcArc(left, right, 6.0, centres), 2);
}

TEST(FilletCentres, LineAndArcOffsetBothWays)
{
    const CLine2D line(CPoint2D(-10, 0), CPoint2D(10, 0));
    std::vector<CPoint2D> centres;
    // Offset up by 1: 4 from the centre (0, 2) crosses the circle of radius 4 and the
    // circle of radius 2; offset down: only the circle of radius 4.
    ASSERT_EQ(FilletCentresLineArc(line, CArc2D(CPoint2D(0, 2), 3.0), 1.0, centres), 6);
    const std::vector<CPoint2D> expected{{-std::sqrt(15.0), 1}, {std::sqrt(15.0), 1}, {-std::sqrt(3.0), 1},
                                         {std::sqrt(3.0), 1},   {-std::sqrt(7.0), -1}, {std::sqrt(7.0), -1}};
    for (std::size_t k = 0; k < expected.size(); ++k)
        ExpectNear(centres[k], expected[k]);

    // The offset line touches the outer circle: one centre. A radius within 0.1 of the
    // arc's leaves out the inner circle.
    centres.clear();
    ASSERT_EQ(FilletCentresLineArc(line, CArc2D(CPoint2D(0, 5), 3.0), 1.0, centres), 1);
    ExpectNear(centres[0], CPoint2D(0, 1));
    centres.clear();
    EXPECT_EQ(FilletCentresLineArc(line, CArc2D(CPoint2D(0, 0.5), 1.05), 1.0, centres), 4);
}

} // namespace

/*
 * Checks CArc2D, which holds a centre, a radius, a start angle and a signed included angle in
 * degrees, where a positive angle means counter-clockwise. Parameterised cases build arcs from
 * three points, from a chord and bulge, or from centre and angles, and compare fields, points,
 * parameters and boxes with hand-worked values. Single tests cover the remaining queries and
 * edits, the archived form and the triangle helpers.
 */
#include "geometry/arc2d.h"

#include "geometry/geometrytest.h"
#include "support/testdata.h"

#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

// The degenerate rows expect the first point as centre, a radius of 1 and zero angles.
struct ThreePointCase {
    const char* name;
    CPoint2D p1, p2, p3;
    CPoint2D centre;
    double radius;
    double start;
    double included;
};

class ArcThroughThreePointsTest : public testing::TestWithParam<ThreePointCase> {};

// The middle point decides the sense. In the long-way row the centre is (10, 5) and p1, p2, p3 sit
// at 0°, 270° and 90°, so passing p2 on the way to p3 is a 270° clockwise turn. Ends that meet, or
// that lie 0.5e-5 apart, expect a clockwise full circle.
TEST_P(ArcThroughThreePointsTest, TakesItsSenseFromTheMiddlePoint)
{
    const ThreePointCase& c = GetParam();
    const CArc2D arc(c.p1, c.p2, c.p3);
    ExpectNear(arc.GetCentre(), c.centre);
    EXPECT_NEAR(arc.GetRadius(), c.radius, 1e-9);
    EXPECT_NEAR(arc.GetStartAngle(), c.start, 1e-9);
    EXPECT_NEAR(arc.GetIncludedAngle(), c.included, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Arc2D, ArcThroughThreePointsTest,
    testing::Values(
        ThreePointCase{"counter-clockwise", {1, 0}, {0, 1}, {-1, 0}, {0, 0}, 1.0, 0.0, 180.0},
        ThreePointCase{"clockwise", {-1, 0}, {0, 1}, {1, 0}, {0, 0}, 1.0, 180.0, -180.0},
        ThreePointCase{"clockwise the long way", {11, 5}, {10, 4}, {10, 6}, {10, 5}, 1.0, 0.0, -270.0},
        ThreePointCase{"collinear", {0, 0}, {1, 1}, {3, 3}, {0, 0}, 1.0, 0.0, 0.0},
        ThreePointCase{"all at one point", {2, 2}, {2, 2}, {2, 2}, {2, 2}, 1.0, 0.0, 0.0},
        ThreePointCase{"coincident ends", {3, 1}, {3, 5}, {3, 1}, {3, 3}, 2.0, 270.0, -360.0},
        ThreePointCase{"ends within 1e-5", {1, 0}, {-1, 0}, {1, 0.5e-5}, {0, 0}, 1.0, 0.0, -360.0}),
    CaseName());

// Start angles are stored in [0, 360). For example, -725 plus two turns is -5, which is stored as
// 355, and -1e-17 must become 0, not 360. The included angle is kept as given, even beyond a turn.
TEST(Arc2D, StartAngleIsReducedToOneTurn)
{
    CArc2D arc;
    for (const auto& [given, stored] : {std::pair{-90.0, 270.0}, {725.0, 5.0}, {360.0, 0.0}, {-360.0, 0.0},
                                        {359.5, 359.5}, {-1e-17, 0.0}, {-725.0, 355.0}}) {
        arc.SetStartAngle(given);
        EXPECT_NEAR(arc.GetStartAngle(), stored, 1e-9) << given;
        EXPECT_GE(arc.GetStartAngle(), 0.0);
        EXPECT_LT(arc.GetStartAngle(), 360.0);
    }
    arc.SetIncludedAngle(-400.0);
    EXPECT_EQ(arc.GetIncludedAngle(), -400.0);
}

// The test treats the bulge as the tangent of a quarter of the included angle: a bulge of 1 gives
// 180° and tan(pi/8) gives 90°.
struct ChordCase {
    const char* name;
    CPoint2D start, end;
    double bulge;
};

class ArcFromChordTest : public testing::TestWithParam<ChordCase> {};

// Every bulge must give an arc from start to end whose height over the chord is
// bulge times half the chord, on the left of the chord for a negative bulge.
TEST_P(ArcFromChordTest, RunsFromStartToEndWithTheBulgesHeight)
{
    const ChordCase& c = GetParam();
    const CArc2D arc(c.start, c.end, c.bulge);
    ExpectNear(arc.GetStartPoint(), c.start, 1e-7);
    ExpectNear(arc.GetEndPoint(), c.end, 1e-7);
    EXPECT_NEAR(arc.GetIncludedAngle(), 4.0 * std::atan(c.bulge) * 180.0 / pi, 1e-6);

    const CVector3D chord(c.start, c.end);
    const CVector3D toMiddle(c.start, arc.GetMidPoint());
    // This z is the signed distance of the middle point from the chord, positive to its left. For
    // chord (0,0)-(2,0) with bulge 1 the middle is (1,-1), so z is -1, which matches -1 times half
    // the chord.
    const double leftHeight = CrossProduct(UnitVector(chord), toMiddle).z;
    EXPECT_NEAR(leftHeight, -c.bulge * chord.Length() / 2.0, 1e-7);
}

INSTANTIATE_TEST_SUITE_P(
    Arc2D, ArcFromChordTest,
    testing::Values(ChordCase{"half circle below", {0, 0}, {2, 0}, 1.0},
                    ChordCase{"half circle above", {0, 0}, {2, 0}, -1.0},
                    ChordCase{"major arc", {0, 0}, {2, 0}, 2.0},
                    ChordCase{"major arc clockwise", {5, 5}, {1, 2}, -3.0},
                    ChordCase{"quarter", {10, 0}, {0, 10}, std::tan(pi / 8.0)},
                    ChordCase{"tiny upward chord", {0, 0}, {0, 1}, 1e-4},
                    ChordCase{"tiny leftward chord", {3, 0}, {-7, 0}, -1e-4},
                    ChordCase{"tiny far off", {1000, 2000}, {1010, 2000}, 2e-5},
                    ChordCase{"nearly a circle", {0, 0}, {1, 0}, 50.0}),
    CaseName());

// The start (0, 0) sits at 180° from the centre (1, 0). Bulge 1 sweeps counter-clockwise below the
// chord, and bulge -1 sweeps clockwise above it.
TEST(Arc2D, BulgeOfOneGivesTheHalfCircles)
{
    const CArc2D below(CPoint2D(0, 0), CPoint2D(2, 0), 1.0);
    ExpectNear(below.GetCentre(), CPoint2D(1, 0));
    EXPECT_NEAR(below.GetRadius(), 1.0, 1e-12);
    EXPECT_NEAR(below.GetStartAngle(), 180.0, 1e-9);
    EXPECT_NEAR(below.GetIncludedAngle(), 180.0, 1e-9);

    const CArc2D above(CPoint2D(0, 0), CPoint2D(2, 0), -1.0);
    ExpectNear(above.GetCentre(), CPoint2D(1, 0));
    EXPECT_NEAR(above.GetStartAngle(), 180.0, 1e-9);
    EXPECT_NEAR(above.GetIncludedAngle(), -180.0, 1e-9);
}

// The ends of a partial arc do not count as on it, but a whole circle built from centre and radius
// alone accepts its start. The clockwise arc from 90° by -90° covers 0° to 90°.
TEST(Arc2D, EndPointsOfAnArcAreNotOnIt)
{
    const CArc2D quarter(CPoint2D(0, 0), 1.0, 0.0, 90.0);
    EXPECT_FALSE(quarter.IsPointOn(quarter.GetStartPoint()));
    EXPECT_FALSE(quarter.IsPointOn(quarter.GetEndPoint()));
    EXPECT_TRUE(quarter.IsPointOn(quarter.PointAtAngle(45.0)));
    EXPECT_FALSE(quarter.IsPointOn(quarter.PointAtAngle(200.0)));
    EXPECT_FALSE(quarter.IsPointOn(CPoint2D(0.5, 0.5)));

    const CArc2D clockwise(CPoint2D(0, 0), 1.0, 90.0, -90.0);
    EXPECT_TRUE(clockwise.IsPointOn(clockwise.PointAtAngle(45.0)));
    EXPECT_FALSE(clockwise.IsPointOn(clockwise.PointAtAngle(135.0)));

    const CArc2D circle(CPoint2D(0, 0), 1.0);
    EXPECT_TRUE(circle.IsPointOn(circle.GetStartPoint()));
    EXPECT_TRUE(circle.IsPointOn(circle.PointAtAngle(271.0)));
}

struct ParameterCase {
    const char* name;
    double start;
    double included;
    double pointAngle;
    double parameter;
};

class ArcParameterTest : public testing::TestWithParam<ParameterCase> {};

// The gap of the 0°-to-90° arc has its middle at 225°. A point at 224° counts forward, giving
// 224/90, while a point at 226° counts back, 134° before the start, giving -134/90. For the arc
// from 10° by -20°, the point at 355° is 15° along, so 0.75.
TEST_P(ArcParameterTest, SplitsTheGapAtItsMiddle)
{
    const ParameterCase& c = GetParam();
    const CArc2D arc(CPoint2D(3, -2), 2.0, c.start, c.included);
    EXPECT_NEAR(arc.GetParameter(arc.PointAtAngle(c.pointAngle)), c.parameter, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Arc2D, ArcParameterTest,
                         testing::Values(ParameterCase{"on the arc", 0, 90, 45, 0.5},
                                         ParameterCase{"past the end", 0, 90, 100, 100.0 / 90.0},
                                         ParameterCase{"before the start", 0, 90, 300, -60.0 / 90.0},
                                         ParameterCase{"end side of the gap middle", 0, 90, 224, 224.0 / 90.0},
                                         ParameterCase{"start side of the gap middle", 0, 90, 226, -134.0 / 90.0},
                                         ParameterCase{"clockwise on the arc", 90, -90, 45, 0.5},
                                         ParameterCase{"clockwise past the end", 90, -90, -10, 100.0 / 90.0},
                                         ParameterCase{"clockwise before the start", 90, -90, 150, -60.0 / 90.0},
                                         ParameterCase{"across 0", 350, 20, 5, 0.75},
                                         ParameterCase{"clockwise across 0", 10, -20, 355, 0.75}),
                         CaseName());

// (5, -1) lies near -11°, closer to the start at 0°, and (-1, 5) lies near 101°, closer to the end
// at 90°. (3, 3) is within the sweep and projects radially to the 45° point.
TEST(Arc2D, NearestPointInTheGapIsTheNearerEnd)
{
    const CArc2D arc(CPoint2D(0, 0), 1.0, 0.0, 90.0);
    ExpectNear(arc.GetNearestPoint(CPoint2D(5, -1)), arc.GetStartPoint());
    ExpectNear(arc.GetNearestPoint(CPoint2D(-1, 5)), arc.GetEndPoint());
    ExpectNear(arc.GetNearestPoint(CPoint2D(3, 3)), arc.PointAtAngle(45.0));
}

struct ExtentsCase {
    const char* name;
    double start;
    double included;
    CBox2D box;
};

class ArcExtentsTest : public testing::TestWithParam<ExtentsCase> {};

// The box covers both ends plus each 0°, 90°, 180° or 270° point the sweep passes. The arc from
// 90° by 270° passes 180° and 270° and ends at 360°, so it reaches all four sides, giving (-1, -1,
// 3, 3). CBox2D takes xmin, ymin, xmax, ymax in that order.
TEST_P(ArcExtentsTest, ReachOutToTheQuadrantPointsInsideTheSweep)
{
    const ExtentsCase& c = GetParam();
    const CArc2D arc(CPoint2D(1, 1), 2.0, c.start, c.included);
    const CBox2D box = arc.GetExtents();
    EXPECT_NEAR(box.xmin, c.box.xmin, 1e-9) << c.name;
    EXPECT_NEAR(box.ymin, c.box.ymin, 1e-9) << c.name;
    EXPECT_NEAR(box.xmax, c.box.xmax, 1e-9) << c.name;
    EXPECT_NEAR(box.ymax, c.box.ymax, 1e-9) << c.name;
}

const double s45 = 2.0 * std::sqrt(0.5);

// pi/18 and pi/4.5 are 10° and 40°, the ends of the sweep that passes no axis point, so every
// bound of that row comes from an end.
INSTANTIATE_TEST_SUITE_P(
    Arc2D, ArcExtentsTest,
    testing::Values(ExtentsCase{"quarter over the top", 45, 90, CBox2D(1 - s45, 1 + s45, 1 + s45, 3)},
                    ExtentsCase{"quarter clockwise over the top", 135, -90, CBox2D(1 - s45, 1 + s45, 1 + s45, 3)},
                    ExtentsCase{"across 0 counter-clockwise", 315, 90, CBox2D(1 + s45, 1 - s45, 3, 1 + s45)},
                    ExtentsCase{"across 0 clockwise", 45, -90, CBox2D(1 + s45, 1 - s45, 3, 1 + s45)},
                    ExtentsCase{"clockwise from 0", 0, -90, CBox2D(1, -1, 3, 1)},
                    ExtentsCase{"no quadrant point", 10, 30,
                                CBox2D(1 + 2 * std::cos(pi / 4.5), 1 + 2 * std::sin(pi / 18),
                                       1 + 2 * std::cos(pi / 18), 1 + 2 * std::sin(pi / 4.5))},
                    ExtentsCase{"three quarters", 90, 270, CBox2D(-1, -1, 3, 3)}),
    CaseName());

// For 270° on a unit circle the area is the sector 3pi/4 plus the triangle of centre and ends,
// 0.5; for 90° that triangle is taken off instead. A full circle has no chord, so radius 2 gives
// 4pi.
TEST(Arc2D, SegmentAreaIsSignedBySense)
{
    EXPECT_NEAR(CArc2D(CPoint2D(4, 4), 1.0, 0.0, 180.0).GetSegmentArea(), pi / 2.0, 1e-9);
    EXPECT_NEAR(CArc2D(CPoint2D(4, 4), 1.0, 30.0, -180.0).GetSegmentArea(), -pi / 2.0, 1e-9);
    EXPECT_NEAR(CArc2D(CPoint2D(4, 4), 1.0, 10.0, 270.0).GetSegmentArea(), 3.0 * pi / 4.0 + 0.5, 1e-9);
    EXPECT_NEAR(CArc2D(CPoint2D(4, 4), 1.0, 10.0, 90.0).GetSegmentArea(), pi / 4.0 - 0.5, 1e-9);
    EXPECT_NEAR(CArc2D(CPoint2D(4, 4), 2.0).GetSegmentArea(), 4.0 * pi, 1e-9);
}

// The included angle is negated exactly, the full circle included, while the start angle only
// comes back to within rounding.
TEST(Arc2D, ReversingTwiceGivesTheArcBack)
{
    for (const auto& [start, included] : {std::pair{0.0, 90.0}, {350.0, 40.0}, {10.0, -200.0}, {0.0, 360.0}}) {
        CArc2D arc(CPoint2D(1, 2), 3.0, start, included);
        const CArc2D original = arc;
        arc.Reverse();
        ExpectNear(arc.GetStartPoint(), original.GetEndPoint());
        ExpectNear(arc.GetEndPoint(), original.GetStartPoint());
        EXPECT_EQ(arc.GetIncludedAngle(), -included);
        arc.Reverse();
        EXPECT_NEAR(arc.GetStartAngle(), original.GetStartAngle(), 1e-9);
        EXPECT_EQ(arc.GetIncludedAngle(), included);
    }
}

// The tangents are unit vectors along the direction of travel even at radius 2: +y at 0°
// counter-clockwise, -x at the 90° end, and -y at 0° clockwise.
TEST(Arc2D, DirectionIsTheTangentOfTravel)
{
    const CArc2D ccw(CPoint2D(0, 0), 2.0, 0.0, 90.0);
    const CVector3D atStart = ccw.GetDirection(true);
    EXPECT_NEAR(atStart.x, 0.0, 1e-12);
    EXPECT_NEAR(atStart.y, 1.0, 1e-12);
    const CVector3D atEnd = ccw.GetDirection(false);
    EXPECT_NEAR(atEnd.x, -1.0, 1e-12);

    const CArc2D cw(CPoint2D(0, 0), 2.0, 0.0, -90.0);
    EXPECT_NEAR(cw.GetDirection(true).y, -1.0, 1e-12);
}

// The arc runs from 100° down to 20°. Parameters 0.25 and 0.75 lie 20° and 60° along it, which
// gives start 80° and included -40°.
TEST(Arc2D, SubSegmentKeepsTheSense)
{
    const CArc2D arc(CPoint2D(0, 0), 1.0, 100.0, -80.0);
    EXPECT_EQ(arc.SubSegment(0.3, 0.3), nullptr);
    const auto piece = arc.SubSegment(0.25, 0.75);
    const auto* sub = dynamic_cast<const CArc2D*>(piece.get());
    ASSERT_NE(sub, nullptr);
    EXPECT_NEAR(sub->GetStartAngle(), 80.0, 1e-9);
    EXPECT_NEAR(sub->GetIncludedAngle(), -40.0, 1e-9);
}

// With the start at 90° and the end moved to -30°, the clockwise sweep is -120. Moving the start
// to 60° then leaves -90 to the same end.
TEST(Arc2D, MovingAnEndKeepsTheOtherEndAndTheSense)
{
    CArc2D arc(CPoint2D(0, 0), 1.0, 90.0, -90.0);
    arc.SetEndPoint(arc.PointAtAngle(-30.0));
    ExpectNear(arc.GetCentre(), CPoint2D(0, 0));
    EXPECT_NEAR(arc.GetStartAngle(), 90.0, 1e-9);
    EXPECT_NEAR(arc.GetIncludedAngle(), -120.0, 1e-9);

    arc.SetStartPoint(arc.PointAtAngle(60.0));
    EXPECT_NEAR(arc.GetStartAngle(), 60.0, 1e-9);
    EXPECT_NEAR(arc.GetIncludedAngle(), -90.0, 1e-9);
}

// The mirrored ends sit at -20° and -90° round the new centre, and -70 is the clockwise sweep
// between them.
TEST(Arc2D, MirroredArcRunsTheOtherWayOverTheMirroredPoints)
{
    CArc2D arc(CPoint2D(2, 1), 1.0, 20.0, 70.0);
    CPoint2D start = arc.GetStartPoint();
    CPoint2D end = arc.GetEndPoint();
    start.MirrorAboutXAxis();
    end.MirrorAboutXAxis();
    arc.SetCentre(CPoint2D(2, -1));
    arc.SetAnglesFromPoints(start, end);
    ExpectNear(arc.GetStartPoint(), start);
    ExpectNear(arc.GetEndPoint(), end);
    EXPECT_NEAR(arc.GetIncludedAngle(), -70.0, 1e-9);
}

// The length is radius times sweep in radians, 2 times pi/2. Scale multiplies the centre and the
// radius about the origin and keeps the angles.
TEST(Arc2D, LengthMoveAndScale)
{
    CArc2D arc(CPoint2D(1, 1), 2.0, 0.0, -90.0);
    EXPECT_NEAR(arc.GetLength(), pi, 1e-12);
    arc.Move(1, -1);
    ExpectNear(arc.GetCentre(), CPoint2D(2, 0));
    arc.Scale(3.0);
    ExpectNear(arc.GetCentre(), CPoint2D(6, 0));
    EXPECT_EQ(arc.GetRadius(), 6.0);
    EXPECT_EQ(arc.GetIncludedAngle(), -90.0);
}

TEST(Arc2D, ArchiveFormIsCentreRadiusAndAngles)
{
    CArc2D arc(CPoint2D(1, 2), 0.5, 270.0, -180.0);
    const QByteArray bytes = StoredBytes(arc);
    // centre (1, 2), radius 0.5, start 270, included -180
    EXPECT_EQ(bytes, HexBytes("000000000000F03F 0000000000000040 000000000000E03F"
                              "0000000000E07040 00000000008066C0"));
    ASSERT_EQ(bytes.size(), 40);

    CArc2D loaded;
    LoadFromBytes(loaded, bytes);
    // Zero tolerance and exact equality mean the round trip must keep every bit.
    ExpectNear(loaded.GetCentre(), CPoint2D(1, 2), 0.0);
    EXPECT_EQ(loaded.GetRadius(), 0.5);
    EXPECT_EQ(loaded.GetStartAngle(), 270.0);
    EXPECT_EQ(loaded.GetIncludedAngle(), -180.0);
}

// A middle point 1e-6 off the line counts as collinear and one 1e-4 off does not. The circumcircle
// is checked about (10000, 20000) with a radius of only 5.
TEST(Arc2D, TriangleHelpers)
{
    EXPECT_NEAR(TriangleArea(CPoint2D(0, 0), CPoint2D(4, 0), CPoint2D(0, 3)), 6.0, 1e-12);
    EXPECT_EQ(TriangleArea(CPoint2D(0, 0), CPoint2D(1, 1), CPoint2D(2, 2)), 0.0);
    EXPECT_FALSE(AreNotCollinear(CPoint2D(0, 0), CPoint2D(1, 1e-6), CPoint2D(2, 0)));
    EXPECT_TRUE(AreNotCollinear(CPoint2D(0, 0), CPoint2D(1, 1e-4), CPoint2D(2, 0)));

    CPoint2D centre;
    double radius = 0.0;
    const CPoint2D east(10005, 20000), north(10000, 20005), west(9995, 20000);
    ASSERT_TRUE(Circumcircle(east, north, west, centre, radius));
    ExpectNear(centre, CPoint2D(10000, 20000));
    EXPECT_NEAR(radius, 5.0, 1e-9);
}

} // namespace

/*
 * Checks the arc relations among included angle in degrees, radius, chord, height and arc length.
 * The closed forms are checked directly, and solvers recover an angle from two lengths, returning
 * 0 when no angle fits. A round trip feeds closed-form lengths back into the solvers.
 */
#include "geometry/arcsolve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

TEST(ArcSolve, SweepRunsCounterClockwise)
{
    // The sweep is measured counter-clockwise from the first angle, so equal angles give a whole
    // turn rather than zero.
    EXPECT_DOUBLE_EQ(SweepRadians(0.0, pi / 2.0), pi / 2.0);
    EXPECT_DOUBLE_EQ(SweepRadians(pi / 2.0, 0.0), 1.5 * pi);
    EXPECT_DOUBLE_EQ(SweepRadians(1.0, 1.0), 2.0 * pi);
}

TEST(ArcSolve, ClosedFormsFoldAnglesAboveAHalfCircle)
{
    // An angle above 180° shares its chord with the angle that makes up 360°: 270° and 90° both
    // give sqrt 2 on a unit circle, while the height for 270° grows past the radius.
    EXPECT_NEAR(ChordFromAngleRadius(90.0, 1.0), std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(ChordFromAngleRadius(270.0, 1.0), std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(RadiusFromAngleChord(270.0, std::sqrt(2.0)), 1.0, 1e-12);
    EXPECT_NEAR(RadiusFromAngleArcLength(180.0, pi), 1.0, 1e-12);
    EXPECT_NEAR(RadiusFromAngleHeight(180.0, 2.0), 2.0, 1e-12);
    EXPECT_NEAR(HeightFromAngleRadius(90.0, 1.0), 1.0 - std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(HeightFromAngleRadius(270.0, 1.0), 1.0 + std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(ArcLengthFromAngleChord(180.0, 2.0), pi, 1e-12);
    EXPECT_NEAR(ChordFromAngleArcLength(180.0, pi), 2.0, 1e-12);
    EXPECT_NEAR(ChordFromAngleHeight(180.0, 1.0), 2.0, 1e-12);
    EXPECT_NEAR(HeightFromAngleChord(180.0, 2.0), 1.0, 1e-12);
    EXPECT_NEAR(HeightFromAngleArcLength(180.0, pi), 1.0, 1e-12);
}

TEST(ArcSolve, FlatArcIsFoundInTheFirstBracket)
{
    EXPECT_NEAR(AngleFromHeightChord(1.0, 1000.0), 0.458, 0.0005);
}

TEST(ArcSolve, HalfCircleRootLiesOnABracketBorder)
{
    // A height of 500 over a chord of 1000 is a half circle of radius 500.
    EXPECT_NEAR(AngleFromHeightChord(500.0, 1000.0), 180.0, 1e-9);
    EXPECT_NEAR(AngleFromHeightArcLength(1000.0 / pi, 1000.0), 180.0, 1e-9);
    EXPECT_NEAR(AngleFromChordArcLength(2.0, pi), 180.0, 1e-9);
}

TEST(ArcSolve, NoRootGivesZero)
{
    EXPECT_EQ(AngleFromHeightChord(-1.0, 10.0), 0.0);
    EXPECT_EQ(AngleFromHeightArcLength(10.0, 10.0), 0.0); // higher than any arc of that length
    EXPECT_EQ(AngleFromChordArcLength(10.0, 5.0), 0.0);   // chord longer than the arc
}

class AngleSolverRoundTrip : public testing::TestWithParam<double> {};

// Lengths made from an angle by the closed forms give the angle back to within the
// solvers' step.
TEST_P(AngleSolverRoundTrip, RecoversTheAngle)
{
    const double angle = GetParam();
    const double radius = 25.0;
    const double chord = ChordFromAngleRadius(angle, radius);
    const double height = HeightFromAngleRadius(angle, radius);
    // The arc length is the radius times the angle in radians.
    const double arcLength = radius * angle * pi / 180.0;
    EXPECT_NEAR(AngleFromHeightChord(height, chord), angle, 0.001);
    EXPECT_NEAR(AngleFromChordArcLength(chord, arcLength), angle, 0.001);
    if (angle <= 180.0) { // beyond, the height of an arc of given length is not monotonic
        EXPECT_NEAR(AngleFromHeightArcLength(height, arcLength), angle, 0.001);
    }
}

INSTANTIATE_TEST_SUITE_P(ArcSolve, AngleSolverRoundTrip, testing::Values(0.5, 30.0, 89.25, 150.0, 250.5, 359.0));

} // namespace

/*
 * Tests how a snap candidate picks among offered points, and the grid and ortho constraints. A
 * CSnapCandidate starts from the cursor point, with or without a base point. Each Offer returns
 * whether the point was taken. The result is the nearest point taken, or the cursor if none was.
 * NearestGridPoint and OrthoPoint are plain functions of their arguments, checked here by
 * parameterised cases.
 */
#include "view/snaps/snapcandidate.h"
#include "view/snaps/snapconstraints.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace {

// A tolerance of 1e-9 means the exact grid and ortho values must come out, allowing only rounding
// error.
void ExpectCandidate(const CPoint2D& point, double x, double y)
{
    EXPECT_NEAR(point.x, x, 1e-9);
    EXPECT_NEAR(point.y, y, 1e-9);
}

TEST(SnapCandidate, WithoutCandidateTheResultIsTheCursorPoint)
{
    const CPoint2D base(7, 8);
    // Passing the address of a base point makes GetBasePoint report its value; the one-argument
    // form at the end reports none.
    const CSnapCandidate candidate(CPoint2D(1, 2), &base);
    EXPECT_FALSE(candidate.HasCandidate());
    EXPECT_EQ(candidate.GetBestKind(), SNAP_NONE);
    ExpectCandidate(candidate.GetResult(), 1, 2);
    ExpectCandidate(candidate.GetCursorPoint(), 1, 2);
    ASSERT_TRUE(candidate.GetBasePoint().has_value());
    ExpectCandidate(*candidate.GetBasePoint(), 7, 8);
    EXPECT_FALSE(CSnapCandidate(CPoint2D(1, 2)).GetBasePoint().has_value());
}

// A point no entity can hold is never a candidate, however near the cursor it seems.
TEST(SnapCandidate, RefusesPointsThatAreNoNumbersOrBeyondTheRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // With the cursor at 1e7, the point 1e7 + 1 is only one unit away, so its refusal comes from
    // the range and not the distance; (1e7, 1) is taken.
    CSnapCandidate candidate(CPoint2D(1e7, 0));
    EXPECT_FALSE(candidate.Offer(CPoint2D(nan, nan), SNAP_PERPENDICULAR));
    EXPECT_FALSE(candidate.Offer(CPoint2D(nan, 0), SNAP_CENTRE));
    EXPECT_FALSE(candidate.Offer(CPoint2D(1e7 + 1, 0), SNAP_ENDPOINT));
    EXPECT_FALSE(candidate.HasCandidate());
    ExpectCandidate(candidate.GetResult(), 1e7, 0);
    EXPECT_TRUE(candidate.Offer(CPoint2D(1e7, 1), SNAP_ENDPOINT));
}

TEST(SnapCandidate, RefusesPointsBeyondTenMillimetresExceptCentres)
{
    CSnapCandidate candidate(CPoint2D(0, 0));
    // (6, 8.01) lies just past 10 from the origin, since 6 and 8 give exactly 10.
    EXPECT_FALSE(candidate.Offer(CPoint2D(11, 0), SNAP_ENDPOINT));
    EXPECT_FALSE(candidate.Offer(CPoint2D(6, 8.01), SNAP_GRID));
    EXPECT_FALSE(candidate.HasCandidate());
    // Exactly 10 mm is still in reach.
    EXPECT_TRUE(candidate.Offer(CPoint2D(6, 8), SNAP_MIDPOINT));
    EXPECT_EQ(candidate.GetBestKind(), SNAP_MIDPOINT);

    CSnapCandidate far(CPoint2D(0, 0));
    // A centre 50 away is taken although other kinds stop at 10; the tolerance itself is pinned at
    // 100.
    EXPECT_TRUE(far.Offer(CPoint2D(0, 50), SNAP_CENTRE));
    ExpectCandidate(far.GetResult(), 0, 50);
    EXPECT_DOUBLE_EQ(GetSnapTolerance(), 100.0);
}

TEST(SnapCandidate, NearestWinsAndTheFirstOfEquallyNearStays)
{
    CSnapCandidate candidate(CPoint2D(0, 0));
    // (0, 3) ties the best at 3 and is refused, so a tie keeps the first point; (0, -2) at 2 then
    // wins.
    EXPECT_TRUE(candidate.Offer(CPoint2D(3, 0), SNAP_ENDPOINT));
    EXPECT_FALSE(candidate.Offer(CPoint2D(0, 3), SNAP_MIDPOINT));
    EXPECT_FALSE(candidate.Offer(CPoint2D(0, 4), SNAP_MIDPOINT));
    EXPECT_EQ(candidate.GetBestKind(), SNAP_ENDPOINT);
    EXPECT_TRUE(candidate.Offer(CPoint2D(0, -2), SNAP_PERPENDICULAR));
    EXPECT_EQ(candidate.GetBestKind(), SNAP_PERPENDICULAR);
    ExpectCandidate(candidate.GetResult(), 0, -2);
    // A centre farther than the best is refused like any other point.
    EXPECT_FALSE(candidate.Offer(CPoint2D(0, 20), SNAP_CENTRE));
}

// One spacing serves both axes here.
struct SnapGridCase {
    CPoint2D cursor;
    double spacing;
    CPoint2D expected;
};

std::ostream& operator<<(std::ostream& out, const SnapGridCase& c)
{
    return out << "(" << c.cursor.x << ", " << c.cursor.y << ") spacing " << c.spacing;
}

class GridPointCases : public ::testing::TestWithParam<SnapGridCase> {};

// Each axis rounds to the nearest multiple of its spacing, with halfway going up: -50 gives 0, 50
// gives 100, and with spacing 5, 12.5 gives 15 and -12.5 gives -10.
TEST_P(GridPointCases, NearestGridPointGoesUpFromHalfway)
{
    const SnapGridCase& c = GetParam();
    ExpectCandidate(NearestGridPoint(c.cursor, c.spacing, c.spacing), c.expected.x, c.expected.y);
}

INSTANTIATE_TEST_SUITE_P(SnapConstraints, GridPointCases,
                         ::testing::Values(SnapGridCase{{-97, 3}, 100, {-100, 0}}, SnapGridCase{{-103, 96}, 100, {-100, 100}},
                                           SnapGridCase{{-70, 30}, 100, {-100, 0}}, SnapGridCase{{-50, 0}, 100, {0, 0}},
                                           SnapGridCase{{50, -50}, 100, {100, 0}}, SnapGridCase{{149.9, 0}, 100, {100, 0}},
                                           SnapGridCase{{12.5, -12.5}, 5, {15, -10}}));

TEST(SnapConstraints, GridSpacingsMayDiffer)
{
    // 26 / 10 rounds to 3 tens, giving 30, while 26 / 50 = 0.52 rounds up to 50.
    ExpectCandidate(NearestGridPoint(CPoint2D(26, 26), 10, 50), 30, 50);
}

struct SnapOrthoCase {
    CPoint2D base;
    CPoint2D cursor;
    CPoint2D expected;
};

std::ostream& operator<<(std::ostream& out, const SnapOrthoCase& c)
{
    return out << "base (" << c.base.x << ", " << c.base.y << ") cursor (" << c.cursor.x << ", " << c.cursor.y
               << ")";
}

class OrthoPointCases : public ::testing::TestWithParam<SnapOrthoCase> {};

// A near-diagonal move goes the shorter offset along both axes. For base (10, 10) and cursor (-20,
// -18), the offsets are -30 and -28, so the point is (-18, -18). Offsets 30 and 40, or 50 and -40,
// snap to the longer axis instead.
TEST_P(OrthoPointCases, ConstrainsToAxisOrDiagonal)
{
    const SnapOrthoCase& c = GetParam();
    ExpectCandidate(OrthoPoint(c.base, c.cursor), c.expected.x, c.expected.y);
}

INSTANTIATE_TEST_SUITE_P(
    SnapConstraints, OrthoPointCases,
    ::testing::Values(SnapOrthoCase{{0, 0}, {30, 5}, {30, 0}}, SnapOrthoCase{{0, 0}, {30, 12}, {30, 0}},
                      SnapOrthoCase{{0, 0}, {-20, 21}, {-20, 20}}, SnapOrthoCase{{0, 0}, {0.5, 0.9}, {0, 0.9}},
                      SnapOrthoCase{{0, 0}, {5, -30}, {0, -30}},
                      // 0.75 and 1.25 are not diagonal any more.
                      SnapOrthoCase{{0, 0}, {30, 40}, {0, 40}}, SnapOrthoCase{{0, 0}, {50, -40}, {50, 0}},
                      SnapOrthoCase{{10, 10}, {-20, -18}, {-18, -18}}, SnapOrthoCase{{10, 10}, {12, 12}, {12, 12}}));

} // namespace

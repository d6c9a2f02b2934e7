/*
 * Tests ExtendToBoundary, which lengthens an open contour from the end nearer a pick point until
 * it meets a boundary contour, and PickEndSegment, which chooses that end. A straight end is moved
 * in place and the output array stays empty. For an arc end, the arc is left as it is and a new
 * line is appended to the output. The last argument chooses that line's course: with true it
 * follows the arc's tangent, with false it runs to where the arc's circle meets the boundary.
 */
#include "geometry/arc2d.h"
#include "geometry/contour2d.h"
#include "geometry/extendtoboundary.h"
#include "geometry/line2d.h"

#include "contourtest.h"
#include "geometry/geometrytest.h"

#include <cmath>
#include <vector>

namespace {

// One extension of the line (0,0)-(10,0): the boundary's corners, the pick, and whether
// ExtendToBoundary should report success.
struct ExtendCase {
    const char* name;
    std::vector<CPoint2D> boundary;
    CPoint2D pick;
    bool extended;
    std::vector<CPoint2D> line; // the line (0,0)-(10,0) afterwards
};

class ExtendLineTest : public testing::TestWithParam<ExtendCase> {};

TEST_P(ExtendLineTest, MovesTheNearerEndToTheNearestCrossingAhead)
{
    const ExtendCase& c = GetParam();
    auto contour = Polyline({{0, 0}, {10, 0}});
    const auto boundary = Polyline(c.boundary);
    CurveArray out;
    // A straight end moves in place, so nothing is added to out.
    EXPECT_EQ(ExtendToBoundary(contour.get(), boundary.get(), c.pick, out, false), c.extended);
    ExpectCorners(*contour, c.line);
    EXPECT_TRUE(out.empty());
    // The line stays on y = 0, so its extents' width is its length, 15 in the first case.
    EXPECT_NEAR(contour->GetExtents().GetWidth(), Distance(c.line[0], c.line[1]), 1e-9);
}

// Only crossings beyond the picked end count: in the fifth case the crossing at x = 5 lies on the
// line itself, and x = 12 is used.
INSTANTIATE_TEST_SUITE_P(
    ExtendToBoundary, ExtendLineTest,
    testing::Values(
        ExtendCase{"the end to the nearer of two crossings", {{20, -5}, {20, 5}, {15, 5}, {15, -5}}, {9, 1}, true,
                   {{0, 0}, {15, 0}}},
        ExtendCase{"the start backwards", {{-5, -5}, {-5, 5}}, {1, 0}, true, {{-5, 0}, {10, 0}}},
        ExtendCase{"a boundary behind the start", {{-5, -5}, {-5, 5}}, {9, 0}, false, {{0, 0}, {10, 0}}},
        ExtendCase{"a boundary across the line", {{5, -5}, {5, 5}}, {9, 0}, false, {{0, 0}, {10, 0}}},
        ExtendCase{"a crossing ahead and one inside", {{5, -5}, {5, 5}, {12, 5}, {12, -5}}, {9, 0}, true,
                   {{0, 0}, {12, 0}}},
        ExtendCase{"a boundary the extension misses", {{15, 1}, {15, 5}}, {9, 0}, false, {{0, 0}, {10, 0}}},
        ExtendCase{"a parallel boundary", {{0, 3}, {20, 3}}, {9, 0}, false, {{0, 0}, {10, 0}}}),
    CaseName());

TEST(ExtendToBoundary, ArcEndsAreContinuedByANewLine)
{
    // The quarter circle from (10, 0) to (0, 10); the boundary is the line x = -5.
    CContour2D contour(std::make_unique<CArc2D>(CPoint2D(0, 0), 10.0, 0.0, 90.0));
    const auto boundary = Polyline({{-5, -20}, {-5, 20}});
    const CPoint2D pick(1, 9);

    CurveArray out;
    ASSERT_TRUE(ExtendToBoundary(&contour, boundary.get(), pick, out, false));
    ASSERT_EQ(out.size(), 1u);
    ExpectNear(out[0]->GetStartPoint(), CPoint2D(0, 10), 1e-9);
    // The circle of radius 10 meets x = -5 at y = sqrt(100 - 25).
    ExpectNear(out[0]->GetEndPoint(), CPoint2D(-5, std::sqrt(75.0)), 1e-9);

    out.clear();
    ASSERT_TRUE(ExtendToBoundary(&contour, boundary.get(), pick, out, true));
    ASSERT_EQ(out.size(), 1u);
    // The tangent at (0, 10) is horizontal, so it reaches x = -5 at y = 10.
    ExpectNear(out[0]->GetEndPoint(), CPoint2D(-5, 10), 1e-9);

    const auto& arc = dynamic_cast<const CArc2D&>(*contour.GetFirst());
    EXPECT_EQ(arc.GetIncludedAngle(), 90.0);
}

TEST(ExtendToBoundary, ArcStartsRunBackwards)
{
    // Picked at the start (10, 0): the tangent there runs down, to y = -4.
    CContour2D contour(std::make_unique<CArc2D>(CPoint2D(0, 0), 10.0, 0.0, 90.0));
    const auto boundary = Polyline({{-20, -4}, {20, -4}, {20, 20}});
    CurveArray out;
    // The pick (9, 0) is nearer the start (10, 0), whose tangent, taken backwards, heads straight
    // down to y = -4.
    ASSERT_TRUE(ExtendToBoundary(&contour, boundary.get(), CPoint2D(9, 0), out, true));
    ASSERT_EQ(out.size(), 1u);
    ExpectNear(out[0]->GetStartPoint(), CPoint2D(10, 0), 1e-9);
    ExpectNear(out[0]->GetEndPoint(), CPoint2D(10, -4), 1e-9);
}

TEST(ExtendToBoundary, MissingContoursAreRefused)
{
    auto contour = Polyline({{0, 0}, {10, 0}});
    CurveArray out;
    EXPECT_FALSE(ExtendToBoundary(nullptr, contour.get(), CPoint2D(), out, false));
    EXPECT_FALSE(ExtendToBoundary(contour.get(), nullptr, CPoint2D(), out, false));
    CContour2D empty;
    EXPECT_FALSE(ExtendToBoundary(&empty, contour.get(), CPoint2D(), out, false));
}

TEST(ExtendToBoundary, PicksTheStartOnlyWhenStrictlyNearer)
{
    const auto contour = Polyline({{0, 0}, {10, 0}});
    // (5, 3) is equally far from both ends, so the end is chosen.
    const SegmentEnd middle = PickEndSegment(*contour, CPoint2D(5, 3));
    EXPECT_FALSE(middle.atStart);
    const SegmentEnd start = PickEndSegment(*contour, CPoint2D(4.9, 3));
    EXPECT_TRUE(start.atStart);
    EXPECT_EQ(start.segment, contour->GetFirst());
}

} // namespace

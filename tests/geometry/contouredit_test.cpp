/*
 * Tests CContour2D::SplitAt and CContour2D::Break on line chains built by Polyline, plus one chain
 * that ends in an arc. SplitAt trims the contour so it ends at the split point and moves the
 * remaining curves into a CurveArray. Break leaves the contour as it was and appends new contours
 * to a ContourArray. Each parameterised case is a plain struct that gtest names with CaseName.
 */
#include "geometry/arc2d.h"
#include "geometry/contour2d.h"
#include "geometry/line2d.h"

#include "contourtest.h"
#include "geometry/geometrytest.h"

#include <vector>

namespace {

using Points = std::vector<CPoint2D>;

// Three segments: parameter 1 at (10, 0), 2 at (10, 10).
const Points THREE{{0, 0}, {10, 0}, {10, 10}, {20, 10}};

// One SplitAt case: the point to cut at, the expected return value, the corners left on the
// contour, and the corners of the curves moved out.
struct SplitCase {
    const char* name;
    CPoint2D at;
    // False means no cut was made: the contour keeps all of THREE and rest stays empty.
    bool split;
    Points kept;
    Points rest; // starts of the handed-over segments, then the last end
};

class SplitAtTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitAtTest, KeepsThePartBeforeAndHandsOverTheRest)
{
    const SplitCase& c = GetParam();
    auto contour = Polyline(THREE);
    CurveArray rest;
    EXPECT_EQ(contour->SplitAt(c.at, rest), c.split);
    ExpectCorners(*contour, c.kept);
    // When no curves are expected to move, rest must still be empty; otherwise the moved curves
    // are wrapped in a contour so that Corners can read them.
    if (c.rest.empty()) {
        EXPECT_TRUE(rest.empty());
        return;
    }
    // The contour takes ownership of the moved curves, so rest must not be used after this line.
    ExpectCorners(CContour2D(std::move(rest)), c.rest);
}

// Tracing "off the chain": the nearest point of THREE to (12, 4) is (10, 4) on the second segment,
// so the cut falls there. A point nearest parameter 0 (such as (-1, 0)) or parameter 3 (the end)
// does not cut, and SplitAt returns false.
INSTANTIATE_TEST_SUITE_P(
    ContourEdit, SplitAtTest,
    testing::Values(SplitCase{"at the second vertex", {10, 10}, true, {{0, 0}, {10, 0}, {10, 10}}, {{10, 10}, {20, 10}}},
                    SplitCase{"inside a segment", {10, 5}, true, {{0, 0}, {10, 0}, {10, 5}},
                              {{10, 5}, {10, 10}, {20, 10}}},
                    // Within 1e-5 before a vertex: the cut falls on the vertex, no sliver.
                    SplitCase{"just before a vertex", {10, 10 - 1e-7}, true, {{0, 0}, {10, 0}, {10, 10}},
                              {{10, 10}, {20, 10}}},
                    SplitCase{"off the chain", {12, 4}, true, {{0, 0}, {10, 0}, {10, 4}}, {{10, 4}, {10, 10}, {20, 10}}},
                    SplitCase{"at the start", {-1, 0}, false, THREE, {}},
                    SplitCase{"at the end", {20, 10}, false, THREE, {}}),
    CaseName());

// The arc has centre (1, 0), radius 1, starts at 0° and sweeps 180°, so it runs from (2, 0)
// through (1, 1) to (0, 0). Its nearest point to (1, 3) is (1, 1), halfway along the second
// segment.
TEST(ContourEdit, SplitAtShortensAnArcToItsFirstPart)
{
    CContour2D contour(std::make_unique<CLine2D>(CPoint2D(0, 0), CPoint2D(2, 0)));
    contour.Add(std::make_unique<CArc2D>(CPoint2D(1, 0), 1.0, 0.0, 180.0));
    CurveArray rest;
    ASSERT_TRUE(contour.SplitAt(CPoint2D(1, 3), rest)); // parameter 1.5, the top of the arc
    ASSERT_EQ(contour.GetCount(), 2);
    // The shortened last curve must still be an arc, now sweeping 90° and ending where the moved
    // remainder begins.
    const auto* kept = dynamic_cast<const CArc2D*>(contour.GetLast());
    ASSERT_NE(kept, nullptr);
    EXPECT_NEAR(kept->GetIncludedAngle(), 90.0, 1e-9);
    ExpectNear(kept->GetEndPoint(), CPoint2D(1, 1));
    ASSERT_EQ(rest.size(), 1u);
    ExpectNear(rest[0]->GetStartPoint(), CPoint2D(1, 1));
    ExpectNear(rest[0]->GetEndPoint(), CPoint2D(0, 0));
}

// Five segments: parameter 1.5 at (10, 5), 3.5 at (20, 15).
const Points FIVE{{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {30, 20}};
// The closed square: parameter 0.5 at (5, 0), 2.5 at (5, 10).
const Points SQUARE{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// One Break case: chain and closed build the contour, p1 and p2 are the break points, keepAll asks
// for the part between them as well, and pieces lists the corners of each appended contour in
// order.
struct BreakCase {
    const char* name;
    Points chain;
    bool closed;
    CPoint2D p1;
    CPoint2D p2;
    bool keepAll;
    std::vector<Points> pieces;
};

class BreakTest : public testing::TestWithParam<BreakCase> {};

TEST_P(BreakTest, AnswersThePiecesAndLeavesTheContour)
{
    const BreakCase& c = GetParam();
    const auto contour = Polyline(c.chain, c.closed);
    const Points before = Corners(*contour);
    ContourArray pieces;
    // The null entry shows that Break appends to the array rather than clearing it, so the new
    // pieces start at index 1.
    pieces.push_back(nullptr); // pieces are appended
    // Break returns the number of pieces it appended.
    ASSERT_EQ(contour->Break(c.p1, c.p2, pieces, c.keepAll), static_cast<int>(c.pieces.size()));
    ASSERT_EQ(pieces.size(), c.pieces.size() + 1);
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
        SCOPED_TRACE(i);
        const CContour2D& piece = *pieces[i + 1];
        ExpectCorners(piece, c.pieces[i]);
        // The box spans the expected corners; for line pieces this is the exact extent, so
        // GetExtents is compared without a tolerance.
        CBox2D box(c.pieces[i].front(), c.pieces[i].front());
        for (const CPoint2D& p : c.pieces[i])
            box.Union(CBox2D(p, p));
        const CBox2D extents = piece.GetExtents();
        EXPECT_EQ(extents.xmin, box.xmin);
        EXPECT_EQ(extents.xmax, box.xmax);
        EXPECT_EQ(extents.ymin, box.ymin);
        EXPECT_EQ(extents.ymax, box.ymax);
    }
    // Break must leave the source contour unchanged.
    ExpectCorners(*contour, before);
}

// On FIVE, p1 is at parameter 1.5 and p2 at 3.5, giving [0, 1.5] and [3.5, 5], plus [1.5, 3.5]
// with keepAll. Pieces of zero length are never returned: a break at the start gives no leading
// piece, and "start to end" gives none at all. On the closed square, keepAll joins the part across
// the start into one piece. Without keepAll, [0, 0.5] and [2.5, 4] stay separate.
INSTANTIATE_TEST_SUITE_P(
    ContourEdit, BreakTest,
    testing::Values(
        BreakCase{"break removes the middle", FIVE, false, {10, 5}, {20, 15}, false,
                  {{{0, 0}, {10, 0}, {10, 5}}, {{20, 15}, {20, 20}, {30, 20}}}},
        BreakCase{"points in either order", FIVE, false, {20, 15}, {10, 5}, false,
                  {{{0, 0}, {10, 0}, {10, 5}}, {{20, 15}, {20, 20}, {30, 20}}}},
        BreakCase{"keep all gives three", FIVE, false, {10, 5}, {20, 15}, true,
                  {{{0, 0}, {10, 0}, {10, 5}}, {{10, 5}, {10, 10}, {20, 10}, {20, 15}}, {{20, 15}, {20, 20}, {30, 20}}}},
        BreakCase{"from the start", FIVE, false, {0, 0}, {20, 15}, false, {{{20, 15}, {20, 20}, {30, 20}}}},
        BreakCase{"from the start keeping all", FIVE, false, {0, 0}, {20, 15}, true,
                  {{{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 15}}, {{20, 15}, {20, 20}, {30, 20}}}},
        BreakCase{"to the end", FIVE, false, {10, 5}, {30, 20}, false, {{{0, 0}, {10, 0}, {10, 5}}}},
        BreakCase{"between two vertices", FIVE, false, {10, 0}, {20, 10}, false,
                  {{{0, 0}, {10, 0}}, {{20, 10}, {20, 20}, {30, 20}}}},
        BreakCase{"both at one inner point", FIVE, false, {10, 5}, {10, 5}, false,
                  {{{0, 0}, {10, 0}, {10, 5}}, {{10, 5}, {10, 10}, {20, 10}, {20, 20}, {30, 20}}}},
        BreakCase{"both at one inner point keeping all", FIVE, false, {10, 5}, {10, 5}, true,
                  {{{0, 0}, {10, 0}, {10, 5}}, {{10, 5}, {10, 10}, {20, 10}, {20, 20}, {30, 20}}}},
        BreakCase{"both at one vertex", FIVE, false, {20, 10}, {20, 10}, false,
                  {{{0, 0}, {10, 0}, {10, 10}, {20, 10}}, {{20, 10}, {20, 20}, {30, 20}}}},
        BreakCase{"both at the start", FIVE, false, {-1, 0}, {0, 0}, false, {FIVE}},
        BreakCase{"both at the end", FIVE, false, {30, 20}, {31, 20}, true, {FIVE}},
        BreakCase{"start to end", FIVE, false, {0, 0}, {30, 20}, false, {}},
        BreakCase{"closed, keep all joins across the start", SQUARE, true, {5, 0}, {5, 10}, true,
                  {{{5, 0}, {10, 0}, {10, 10}, {5, 10}}, {{5, 10}, {0, 10}, {0, 0}, {5, 0}}}},
        BreakCase{"closed, break keeps both sides apart", SQUARE, true, {5, 0}, {5, 10}, false,
                  {{{0, 0}, {5, 0}}, {{5, 10}, {0, 10}, {0, 0}}}},
        BreakCase{"closed, both at one point", SQUARE, true, {5, 0}, {5, 0}, false,
                  {{{0, 0}, {5, 0}}, {{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}}}),
    CaseName());

} // namespace

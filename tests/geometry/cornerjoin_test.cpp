/*
 * Tests IntersectExtended, which treats lines as unbounded and arcs as whole circles, and
 * IntersectContours. Also tests the corner-joining helpers: OrderIntoChain, SortByLength,
 * AutoCornerSegments, AutoCorner and BridgeGap. Line and Lines build owned CLine2D segments from
 * coordinate quads, so each case can be written as a short list of numbers.
 */
#include "geometry/arc2d.h"
#include "geometry/contour2d.h"
#include "geometry/cornerjoin.h"
#include "geometry/extendedintersect.h"
#include "geometry/line2d.h"

#include "contourtest.h"
#include "geometry/geometrytest.h"

#include <array>
#include <vector>

namespace {

std::unique_ptr<CCurve2D> Line(double x1, double y1, double x2, double y2)
{
    return std::make_unique<CLine2D>(CPoint2D(x1, y1), CPoint2D(x2, y2));
}

// Each array holds x1, y1, x2, y2, giving a line from (x1, y1) to (x2, y2).
CurveArray Lines(std::initializer_list<std::array<double, 4>> lines)
{
    CurveArray segments;
    for (const auto& [x1, y1, x2, y2] : lines)
        segments.push_back(Line(x1, y1, x2, y2));
    return segments;
}

TEST(ExtendedIntersection, TakesLinesWholeAndArcsAsCircles)
{
    IntersectionPoints points;
    int count = -1;
    // Parallel lines give no intersection, and count is set to 0 as well.
    EXPECT_EQ(IntersectExtended(CLine2D({0, 0}, {1, 0}), CLine2D({0, 1}, {1, 1}), points, count), 0);
    EXPECT_EQ(count, 0);

    // Neither short segment reaches the other, but their lines meet at (5, 0).
    EXPECT_EQ(IntersectExtended(CLine2D({0, 0}, {1, 0}), CLine2D({5, 3}, {5, 4}), points, count), 1);
    ExpectNear(points[0], CPoint2D(5, 0));

    // The segment stops short of the circle; its line still crosses it twice.
    const CArc2D arc(CPoint2D(10, 0), 2.0, 80.0, 20.0);
    // The arc sits near the top of its circle. Whichever argument comes first, the two crossings
    // come back in the order (8, 0), (12, 0).
    for (const bool lineFirst : {true, false}) {
        const CLine2D line({0, 0}, {1, 0});
        const int found = lineFirst ? IntersectExtended(line, arc, points, count)
                                    : IntersectExtended(arc, line, points, count);
        ASSERT_EQ(found, 2);
        ExpectNear(points[0], CPoint2D(8, 0));
        ExpectNear(points[1], CPoint2D(12, 0));
    }

    // Arcs of one circle: the first arc's ends.
    const CArc2D first(CPoint2D(0, 0), 5.0, 0.0, 90.0);
    const CArc2D second(CPoint2D(0, 0), 5.0, 180.0, 45.0);
    // The arcs share a circle but do not overlap; the answer is the ends of the first arc. A full
    // circle (constructed without angles) as the first argument gives none.
    EXPECT_EQ(IntersectExtended(first, second, points, count), 2);
    ExpectNear(points[0], CPoint2D(5, 0));
    ExpectNear(points[1], CPoint2D(0, 5));
    EXPECT_EQ(IntersectExtended(CArc2D(CPoint2D(0, 0), 5.0), second, points, count), 0);
}

TEST(ExtendedIntersection, ContoursAppendEveryCrossing)
{
    const auto square = Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    const auto across = Polyline({{-5, 5}, {5, 5}, {15, 5}});
    std::vector<CPoint2D> points{{99, 99}};
    // The path crosses the square at x = 0 and x = 10. The crossings are appended after the
    // existing entry, and only the new ones are counted.
    EXPECT_EQ(IntersectContours(*across, *square, points), 2);
    ASSERT_EQ(points.size(), 3u);
    ExpectNear(points[1], CPoint2D(0, 5));
    ExpectNear(points[2], CPoint2D(10, 5));
}

TEST(CornerJoin, OrdersShuffledSidesIntoAChain)
{
    // The sides are shuffled and some run backwards. After ordering, each end meets the next start
    // around the loop, and the chain starts with a side 10 long.
    CurveArray sides = Lines({{10, 5, 0, 5}, {0, 0, 0, 5}, {10, 0, 10, 5}, {10, 0, 0, 0}});
    ASSERT_TRUE(OrderIntoChain(sides));
    EXPECT_DOUBLE_EQ(sides[0]->GetLength(), 10.0);
    for (std::size_t i = 0; i < sides.size(); ++i)
        ExpectNear(sides[i]->GetEndPoint(), sides[(i + 1) % sides.size()]->GetStartPoint());

    CurveArray two = Lines({{0, 0, 1, 0}, {5, 5, 1, 0}});
    // The two lines both end at (1, 0). OrderIntoChain refuses them and leaves the second line's
    // direction as it was.
    EXPECT_FALSE(OrderIntoChain(two));
    ExpectNear(two[1]->GetStartPoint(), CPoint2D(5, 5), 0.0);
}

TEST(CornerJoin, SortsLongestFirst)
{
    CurveArray segments = Lines({{0, 0, 1, 0}, {0, 0, 3, 0}, {0, 0, 2, 0}});
    SortByLength(segments);
    EXPECT_EQ(segments[0]->GetLength(), 3.0);
    EXPECT_EQ(segments[1]->GetLength(), 2.0);
    EXPECT_EQ(segments[2]->GetLength(), 1.0);
}

// One AutoCornerSegments case: the input lines and the expected corners of the closed result,
// starting from its first segment.
struct AutoCornerCase {
    const char* name;
    std::vector<std::array<double, 4>> lines;
    std::vector<CPoint2D> corners; // of the closed result, from its start
};

class AutoCornerTest : public testing::TestWithParam<AutoCornerCase> {};

TEST_P(AutoCornerTest, JoinsLinesIntoOneClosedContour)
{
    const AutoCornerCase& c = GetParam();
    CurveArray segments;
    for (const auto& [x1, y1, x2, y2] : c.lines)
        segments.push_back(Line(x1, y1, x2, y2));
    // AutoCornerSegments empties the array, which shows it takes the segments over.
    const auto contour = AutoCornerSegments(segments);
    ASSERT_NE(contour, nullptr);
    EXPECT_TRUE(segments.empty());
    EXPECT_TRUE(contour->IsClosed());
    ExpectCorners(*contour, c.corners, 1e-9);
}

// In each case the result starts with the longest input line. In the second case, the open end
// between the parallel lines at (10, 0) and (10, 2) is closed by a new side. In the third, the
// collinear pieces 4 long are joined across their gap into a single bottom side.
INSTANTIATE_TEST_SUITE_P(
    CornerJoin, AutoCornerTest,
    testing::Values(
        AutoCornerCase{"gaps and overlaps at the corners",
                       {{0.2, 0, 9.9, 0}, {10, -0.1, 10, 5.1}, {10.1, 5, -0.1, 5}, {0, 5.2, 0, 0.1}},
                       {{10, 5}, {0, 5}, {0, 0}, {10, 0}, {10, 5}}},
        AutoCornerCase{"a parallel pair bridged",
                       {{0, 0, 10, 0}, {10, 2, 1, 2}, {0, 2, 0, 0}},
                       {{0, 0}, {10, 0}, {10, 2}, {0, 2}, {0, 0}}},
        AutoCornerCase{"a straight gap closed and merged",
                       {{0, 0, 4, 0}, {6, 0, 10, 0}, {10, 0, 10, 5}, {10, 5, 0, 5}, {0, 5, 0, 0}},
                       {{10, 5}, {0, 5}, {0, 0}, {10, 0}, {10, 5}}}),
    CaseName());

TEST(CornerJoin, ArcsOfOneCircleCloseIntoThatCircle)
{
    const CPoint2D centre(3, 4);
    CurveArray arcs;
    // Three 100° arcs, 120° apart, overlap by 20° each. The result must consist only of arcs on
    // the same circle, sweeping 360° in total.
    for (const double start : {0.0, 120.0, 240.0})
        arcs.push_back(std::make_unique<CArc2D>(centre, 10.0, start, 100.0));
    const auto contour = AutoCorner(arcs);
    ASSERT_NE(contour, nullptr);
    EXPECT_TRUE(contour->IsClosed());
    double turned = 0.0;
    for (int i = 0; i < contour->GetCount(); ++i) {
        const auto* arc = dynamic_cast<const CArc2D*>(contour->GetAt(i));
        ASSERT_NE(arc, nullptr) << i;
        ExpectNear(arc->GetCentre(), centre, 1e-6);
        EXPECT_NEAR(arc->GetRadius(), 10.0, 1e-6);
        turned += arc->GetIncludedAngle();
    }
    EXPECT_NEAR(turned, 360.0, 1e-6);
}

TEST(CornerJoin, TooFewSegmentsGiveNothing)
{
    // Two segments are too few: the answer is null and the array keeps both.
    CurveArray segments = Lines({{0, 0, 10, 0}, {10, 0, 0, 5}});
    EXPECT_EQ(AutoCorner(segments), nullptr);
    EXPECT_EQ(segments.size(), 2u);
}

TEST(CornerJoin, BridgeGapMovesTouchingEndsTogether)
{
    // Lines in one straight run meet half way.
    CLine2D a({0, 0}, {4, 0});
    CLine2D b({6, 0}, {10, 0});
    // Null means no new element was needed.
    EXPECT_EQ(BridgeGap(a, b), nullptr);
    ExpectNear(a.GetEndPoint(), CPoint2D(5, 0));
    ExpectNear(b.GetStartPoint(), CPoint2D(5, 0));

    // Circles touching at (5, 0).
    CArc2D left(CPoint2D(0, 0), 5.0, 90.0, -80.0);
    CArc2D right(CPoint2D(10, 0), 5.0, 190.0, 80.0);
    EXPECT_EQ(BridgeGap(left, right), nullptr);
    ExpectNear(left.GetEndPoint(), CPoint2D(5, 0), 1e-9);
    ExpectNear(right.GetStartPoint(), CPoint2D(5, 0), 1e-9);

    // A line touching a circle at (0, 5).
    CLine2D tangent({-10, 5}, {-3, 5});
    // The arc starts at 80° and sweeps -70°. The line is extended to (0, 5), and the arc's start
    // is moved back to 90°.
    CArc2D arc(CPoint2D(0, 0), 5.0, 80.0, -70.0);
    EXPECT_EQ(BridgeGap(tangent, arc), nullptr);
    ExpectNear(tangent.GetEndPoint(), CPoint2D(0, 5), 1e-9);
    ExpectNear(arc.GetStartPoint(), CPoint2D(0, 5), 1e-9);

    // Elements that do not continue each other get a new line across the gap.
    CLine2D c({0, 0}, {4, 0});
    CLine2D d({6, 1}, {10, 1});
    // Parallel, offset lines get a new line from c's end to d's start, and c itself is not moved.
    const auto bridge = BridgeGap(c, d);
    ASSERT_NE(bridge, nullptr);
    ExpectNear(bridge->GetStartPoint(), CPoint2D(4, 0), 0.0);
    ExpectNear(bridge->GetEndPoint(), CPoint2D(6, 1), 0.0);
    ExpectNear(c.GetEndPoint(), CPoint2D(4, 0), 0.0);
}

} // namespace

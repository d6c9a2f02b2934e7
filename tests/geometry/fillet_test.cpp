#include "geometry/arc2d.h"
#include "geometry/chamfer.h"
#include "geometry/fillet.h"
#include "geometry/line2d.h"

#include "contourtest.h"
#include "geometry/geometrytest.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

const double ROOT2 = std::numbers::sqrt2;

// The corner of (0,0)-(10,0) and (10,0)-(10,10).
struct Corner : testing::Test {
    CLine2D bottom{{0, 0}, {10, 0}};
    CLine2D right{{10, 0}, {10, 10}};
    CArc2D result{CPoint2D(0, 0), 10.0};

    void ExpectUnchanged()
    {
        ExpectNear(bottom.GetEndPoint(), CPoint2D(10, 0), 0.0);
        ExpectNear(right.GetStartPoint(), CPoint2D(10, 0), 0.0);
        EXPECT_EQ(result.GetRadius(), 10.0);
    }
};

TEST_F(Corner, FilletOfTwoLines)
{
    ASSERT_EQ(Fillet(bottom, right, CPoint2D(9, 0), CPoint2D(10, 1), result, 2.0), CornerFault::None);
    ExpectNear(result.GetCentre(), CPoint2D(8, 2), 1e-9);
    EXPECT_NEAR(result.GetRadius(), 2.0, 1e-9);
    ExpectNear(result.GetStartPoint(), CPoint2D(8, 0), 1e-9);
    ExpectNear(result.PointAt(0.5), CPoint2D(8 + ROOT2, 2 - ROOT2), 1e-9);
    ExpectNear(result.GetEndPoint(), CPoint2D(10, 2), 1e-9);
    ExpectNear(bottom.GetStartPoint(), CPoint2D(0, 0), 1e-9);
    ExpectNear(bottom.GetEndPoint(), CPoint2D(8, 0), 1e-9);
    ExpectNear(right.GetStartPoint(), CPoint2D(10, 2), 1e-9);
    ExpectNear(right.GetEndPoint(), CPoint2D(10, 10), 1e-9);
}

TEST_F(Corner, FilletOfTwoLinesTheOtherWayRound)
{
    ASSERT_EQ(Fillet(right, bottom, CPoint2D(10, 1), CPoint2D(9, 0), result, 2.0), CornerFault::None);
    ExpectNear(result.GetCentre(), CPoint2D(8, 2), 1e-9);
    ExpectNear(result.GetStartPoint(), CPoint2D(10, 2), 1e-9);
    ExpectNear(result.GetEndPoint(), CPoint2D(8, 0), 1e-9);
    ExpectNear(bottom.GetEndPoint(), CPoint2D(8, 0), 1e-9);
    ExpectNear(right.GetStartPoint(), CPoint2D(10, 2), 1e-9);
}

TEST_F(Corner, FilletRefusesAPickOnTheKeptHalf)
{
    EXPECT_EQ(Fillet(bottom, right, CPoint2D(1, 0), CPoint2D(10, 1), result, 2.0), CornerFault::PickAwayFromCorner);
    ExpectUnchanged();
}

TEST_F(Corner, FilletRefusesARadiusTheLinesCannotTake)
{
    // The touching point would lie 10 behind the start of the bottom line.
    EXPECT_EQ(Fillet(bottom, right, CPoint2D(9, 0), CPoint2D(10, 1), result, 20.0), CornerFault::TooLarge);
    ExpectUnchanged();
    // Picked on the far halves as well: still too large, and no arc round the far side.
    EXPECT_EQ(Fillet(bottom, right, CPoint2D(1, 0), CPoint2D(10, 9), result, 20.0), CornerFault::PickAwayFromCorner);
    ExpectUnchanged();
    EXPECT_EQ(Fillet(bottom, right, CPoint2D(9, 0), CPoint2D(10, 1), result, 0.0), CornerFault::TooLarge);
    ExpectUnchanged();
}

TEST_F(Corner, FilletThroughAPointSearchesTheRadius)
{
    // The fillet of radius 3 passes through its middle (7 + 3/sqrt 2, 3 - 3/sqrt 2).
    const CPoint2D p(7 + 3 / ROOT2, 3 - 3 / ROOT2);
    ASSERT_TRUE(FilletThroughPoint(bottom, right, CPoint2D(9, 0), CPoint2D(10, 1), result, p));
    EXPECT_LE(Distance(p, result.GetNearestPoint(p)), 0.5);
    // The lines are trimmed to the arc that was found, not to an earlier pass's.
    ExpectNear(bottom.GetEndPoint(), result.GetStartPoint(), 1e-9);
    ExpectNear(right.GetStartPoint(), result.GetEndPoint(), 1e-9);
    ExpectNear(bottom.GetStartPoint(), CPoint2D(0, 0), 0.0);
    ExpectNear(right.GetEndPoint(), CPoint2D(10, 10), 0.0);
}

TEST_F(Corner, FilletThroughAPointNoFilletReachesChangesNothing)
{
    // Beyond the corner every fillet circle leaves the point outside, however small:
    // the search gives up after its passes, and no arc that misses the point is made.
    EXPECT_FALSE(FilletThroughPoint(bottom, right, CPoint2D(9, 0), CPoint2D(10, 1), result, CPoint2D(12, -2)));
    ExpectUnchanged();
    // Far beyond the fillet circles' centres: only their far sides pass there.
    EXPECT_FALSE(FilletThroughPoint(bottom, right, CPoint2D(9, 0), CPoint2D(10, 1), result, CPoint2D(-30, 40)));
    ExpectUnchanged();
}

TEST_F(Corner, ParallelLinesHaveNoFillet)
{
    CLine2D top({0, 5}, {10, 5});
    EXPECT_EQ(Fillet(bottom, top, CPoint2D(9, 0), CPoint2D(9, 5), result, 1.0), CornerFault::Parallel);
    ExpectUnchanged();
}

TEST(Fillet, LineAndArcInEitherOrder)
{
    // The line (0,0)-(20,0) crosses the left half of the circle of radius 10 about
    // (20, 0) at (10, 0); the fillet rounds the corner between the line's left part
    // and the arc's upper part, outside the circle.
    const CLine2D line({0, 0}, {20, 0});
    const CArc2D arc(CPoint2D(20, 0), 10.0, 90.0, 180.0);
    const CPoint2D onLine(5, 0);
    const CPoint2D onArc = OnCircle(CPoint2D(20, 0), 10.0, 120.0);

    CLine2D line1 = line;
    CArc2D arc1 = arc;
    CArc2D fillet1;
    ASSERT_EQ(Fillet(line1, arc1, onLine, onArc, fillet1, 2.0), CornerFault::None);
    EXPECT_NEAR(fillet1.GetRadius(), 2.0, 1e-9);
    EXPECT_NEAR(fillet1.GetCentre().y, 2.0, 1e-9);
    EXPECT_NEAR(Distance(fillet1.GetCentre(), CPoint2D(20, 0)), 12.0, 1e-9);
    ExpectNear(line1.GetStartPoint(), CPoint2D(0, 0), 1e-9);
    ExpectNear(line1.GetEndPoint(), fillet1.GetStartPoint(), 1e-9);
    ExpectNear(arc1.GetStartPoint(), CPoint2D(20, 10), 1e-9);
    ExpectNear(arc1.GetEndPoint(), fillet1.GetEndPoint(), 1e-9);

    CLine2D line2 = line;
    CArc2D arc2 = arc;
    CArc2D fillet2;
    ASSERT_EQ(Fillet(arc2, line2, onArc, onLine, fillet2, 2.0), CornerFault::None);
    ExpectNear(fillet2.GetCentre(), fillet1.GetCentre(), 0.0);
    ExpectNear(fillet2.GetStartPoint(), fillet1.GetStartPoint(), 0.0);
    ExpectNear(fillet2.GetEndPoint(), fillet1.GetEndPoint(), 0.0);
    ExpectNear(line2.GetEndPoint(), line1.GetEndPoint(), 0.0);
    EXPECT_EQ(arc2.GetIncludedAngle(), arc1.GetIncludedAngle());
}

TEST(Fillet, ArcAndArcInEitherOrder)
{
    // Two upper half circles of radius 10 crossing at (7.5, sqrt 43.75): the fillet of
    // radius 2 rounds the notch between them.
    const CArc2D left(CPoint2D(0, 0), 10.0, 0.0, 180.0);
    const CArc2D right(CPoint2D(15, 0), 10.0, 0.0, 180.0);
    const CPoint2D onLeft = OnCircle(CPoint2D(0, 0), 10.0, 60.0);
    const CPoint2D onRight = OnCircle(CPoint2D(15, 0), 10.0, 120.0);
    const CPoint2D centre(7.5, std::sqrt(144.0 - 56.25));

    CArc2D a1 = left;
    CArc2D a2 = right;
    CArc2D fillet;
    ASSERT_EQ(Fillet(a1, a2, onLeft, onRight, fillet, 2.0), CornerFault::None);
    ExpectNear(fillet.GetCentre(), centre, 1e-6);
    ExpectNear(fillet.GetStartPoint(), CPoint2D(6.25, centre.y * 10.0 / 12.0), 1e-6);
    ExpectNear(fillet.GetEndPoint(), CPoint2D(8.75, centre.y * 10.0 / 12.0), 1e-6);
    ExpectNear(fillet.PointAt(0.5), CPoint2D(7.5, centre.y - 2.0), 1e-6);
    // Each arc keeps its outer part, from its end point to the fillet.
    ExpectNear(a1.GetStartPoint(), fillet.GetStartPoint(), 1e-6);
    ExpectNear(a1.GetEndPoint(), CPoint2D(-10, 0), 1e-9);
    ExpectNear(a2.GetStartPoint(), CPoint2D(25, 0), 1e-9);
    ExpectNear(a2.GetEndPoint(), fillet.GetEndPoint(), 1e-6);

    CArc2D b1 = left;
    CArc2D b2 = right;
    CArc2D reversed;
    ASSERT_EQ(Fillet(b2, b1, onRight, onLeft, reversed, 2.0), CornerFault::None);
    ExpectNear(reversed.GetCentre(), centre, 1e-6);
    ExpectNear(reversed.GetStartPoint(), fillet.GetEndPoint(), 1e-6);
    ExpectNear(reversed.GetEndPoint(), fillet.GetStartPoint(), 1e-6);
    ExpectNear(b1.GetStartPoint(), a1.GetStartPoint(), 1e-9);
    ExpectNear(b2.GetEndPoint(), a2.GetEndPoint(), 1e-9);
}

TEST(Fillet, ArcsNoCircleOfTheRadiusTouches)
{
    // Concentric circles 10 apart: a circle of radius 2 cannot touch both.
    CArc2D inner(CPoint2D(0, 0), 5.0, 0.0, 90.0);
    CArc2D outer(CPoint2D(0, 0), 15.0, 0.0, 90.0);
    CArc2D fillet;
    EXPECT_NE(Fillet(inner, outer, CPoint2D(5, 0), CPoint2D(15, 0), fillet, 2.0), CornerFault::None);
    EXPECT_EQ(inner.GetIncludedAngle(), 90.0);
    EXPECT_EQ(outer.GetIncludedAngle(), 90.0);
}

TEST_F(Corner, ChamferOfTwoLines)
{
    CLine2D bevel;
    ASSERT_EQ(Chamfer(bottom, right, CPoint2D(9, 0), CPoint2D(10, 1), bevel, 2.0), CornerFault::None);
    ExpectNear(bottom.GetStartPoint(), CPoint2D(8, 0), 1e-9);
    ExpectNear(bottom.GetEndPoint(), CPoint2D(0, 0), 1e-9);
    ExpectNear(right.GetStartPoint(), CPoint2D(10, 2), 1e-9);
    ExpectNear(right.GetEndPoint(), CPoint2D(10, 10), 1e-9);
    ExpectNear(bevel.GetStartPoint(), CPoint2D(8, 0), 1e-9);
    ExpectNear(bevel.GetEndPoint(), CPoint2D(10, 2), 1e-9);
}

struct ChamferCase {
    const char* name;
    CLine2D line1;
    CLine2D line2;
    double d;
    bool made;
    CPoint2D start1; // the new start of each line when made
    CPoint2D start2;
};

class ChamferTest : public testing::TestWithParam<ChamferCase> {};

TEST_P(ChamferTest, CutsBothLinesBackOrNeither)
{
    const ChamferCase& c = GetParam();
    CLine2D line1 = c.line1;
    CLine2D line2 = c.line2;
    EXPECT_EQ(ChamferLines(line1, line2, c.d), c.made);
    if (!c.made) {
        ExpectNear(line1.GetStartPoint(), c.line1.GetStartPoint(), 0.0);
        ExpectNear(line1.GetEndPoint(), c.line1.GetEndPoint(), 0.0);
        ExpectNear(line2.GetStartPoint(), c.line2.GetStartPoint(), 0.0);
        ExpectNear(line2.GetEndPoint(), c.line2.GetEndPoint(), 0.0);
        return;
    }
    ExpectNear(line1.GetStartPoint(), c.start1, 1e-9);
    ExpectNear(line2.GetStartPoint(), c.start2, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Chamfer, ChamferTest,
    testing::Values(
        // At 60 degrees the set-back is d / tan 30 = d sqrt 3.
        ChamferCase{"sixty degrees", CLine2D({0, 0}, {10, 0}), CLine2D({10, 0}, {5, 5 * std::sqrt(3.0)}), 1.0, true,
                    {10 - std::sqrt(3.0), 0}, {10 - std::sqrt(3.0) / 2, 1.5}},
        ChamferCase{"corner beyond both ends", CLine2D({0, 0}, {8, 0}), CLine2D({10, 2}, {10, 10}), 2.0, true,
                    {8, 0}, {10, 2}},
        ChamferCase{"a T shape", CLine2D({0, 0}, {10, 0}), CLine2D({5, 0}, {5, 10}), 1.0, false, {}, {}},
        ChamferCase{"below a tenth of a degree", CLine2D({0, 0}, {10, 0}), CLine2D({10, 0}, {0, 0.01}), 1.0, false,
                    {}, {}},
        ChamferCase{"parallel lines", CLine2D({0, 0}, {10, 0}), CLine2D({0, 1}, {10, 1}), 1.0, false, {}, {}},
        ChamferCase{"a line shorter than the set-back", CLine2D({0, 0}, {10, 0}), CLine2D({10, 0}, {10, 1}), 2.0,
                    false, {}, {}},
        ChamferCase{"a negative distance", CLine2D({0, 0}, {10, 0}), CLine2D({10, 0}, {10, 10}), -1.0, false, {},
                    {}}),
    CaseName());

// Two lines that cross inside both: the vertical (0,-10)-(0,40) and the horizontal
// (-10,0)-(40,0). Each is picked on the piece to keep, on the side sx (horizontal) and sy
// (vertical) of the crossing; the corner is made in that quadrant and what lies beyond it
// is cut away, whichever line is picked first.
struct CrossingCase {
    int sx;
    int sy;
    bool verticalFirst;
};

std::string CrossingName(const testing::TestParamInfo<CrossingCase>& info)
{
    const CrossingCase& c = info.param;
    return std::string(c.sx > 0 ? "Right" : "Left") + (c.sy > 0 ? "Upper" : "Lower") +
           (c.verticalFirst ? "VerticalFirst" : "HorizontalFirst");
}

class CrossingLines : public testing::TestWithParam<CrossingCase> {
protected:
    const CLine2D m_vertical{{0, -10}, {0, 40}};
    const CLine2D m_horizontal{{-10, 0}, {40, 0}};
    CLine2D vertical = m_vertical;
    CLine2D horizontal = m_horizontal;
    const CPoint2D verticalPick{0, GetParam().sy > 0 ? 20.0 : -5.0};
    const CPoint2D horizontalPick{GetParam().sx > 0 ? 20.0 : -5.0, 0};

    CLine2D& First() { return GetParam().verticalFirst ? vertical : horizontal; }
    CLine2D& Second() { return GetParam().verticalFirst ? horizontal : vertical; }
    const CPoint2D& FirstPick() const { return GetParam().verticalFirst ? verticalPick : horizontalPick; }
    const CPoint2D& SecondPick() const { return GetParam().verticalFirst ? horizontalPick : verticalPick; }
    // The far end of each line on the picked side.
    CPoint2D VerticalEnd() const { return GetParam().sy > 0 ? m_vertical.GetEndPoint() : m_vertical.GetStartPoint(); }
    CPoint2D HorizontalEnd() const
    {
        return GetParam().sx > 0 ? m_horizontal.GetEndPoint() : m_horizontal.GetStartPoint();
    }
    // Each line runs from its touching point to its far end on the picked side.
    void ExpectKept(const CPoint2D& verticalTouch, const CPoint2D& horizontalTouch)
    {
        const auto expectBetween = [](const CLine2D& line, const CPoint2D& a, const CPoint2D& b) {
            const bool forward = Distance(line.GetStartPoint(), a) < Distance(line.GetStartPoint(), b);
            ExpectNear(line.GetStartPoint(), forward ? a : b);
            ExpectNear(line.GetEndPoint(), forward ? b : a);
        };
        expectBetween(vertical, verticalTouch, VerticalEnd());
        expectBetween(horizontal, horizontalTouch, HorizontalEnd());
    }
    // Both lines are cut 2.5 from the crossing on their picked sides; the corner runs from
    // the first line's cut to the second's, and each line from its cut to its far end.
    void ExpectCornerBetweenTheCuts(const CPoint2D& start, const CPoint2D& end)
    {
        const CrossingCase& c = GetParam();
        const CPoint2D verticalCut(0, 2.5 * c.sy);
        const CPoint2D horizontalCut(2.5 * c.sx, 0);
        ExpectNear(start, c.verticalFirst ? verticalCut : horizontalCut);
        ExpectNear(end, c.verticalFirst ? horizontalCut : verticalCut);
        ExpectKept(verticalCut, horizontalCut);
    }
};

TEST_P(CrossingLines, FilletInThePickedQuadrant)
{
    const CrossingCase& c = GetParam();
    CArc2D arc;
    ASSERT_EQ(Fillet(First(), Second(), FirstPick(), SecondPick(), arc, 2.5), CornerFault::None);
    ExpectNear(arc.GetCentre(), CPoint2D(2.5 * c.sx, 2.5 * c.sy));
    EXPECT_NEAR(arc.GetRadius(), 2.5, 1e-9);
    EXPECT_NEAR(std::abs(arc.GetIncludedAngle()), 90.0, 1e-9);
    ExpectCornerBetweenTheCuts(arc.GetStartPoint(), arc.GetEndPoint());
}

TEST_P(CrossingLines, ChamferInThePickedQuadrant)
{
    CLine2D bevel;
    ASSERT_EQ(Chamfer(First(), Second(), FirstPick(), SecondPick(), bevel, 2.5), CornerFault::None);
    ExpectCornerBetweenTheCuts(bevel.GetStartPoint(), bevel.GetEndPoint());
}

// A radius or distance that reaches beyond a kept piece (10 long on the lower and left
// sides, 40 on the others) makes nothing and says so.
TEST_P(CrossingLines, TooLargeForTheKeptPieces)
{
    CArc2D arc(CPoint2D(0, 0), 10.0);
    CLine2D bevel;
    EXPECT_EQ(Fillet(First(), Second(), FirstPick(), SecondPick(), arc, 45.0), CornerFault::TooLarge);
    EXPECT_EQ(Chamfer(First(), Second(), FirstPick(), SecondPick(), bevel, 45.0), CornerFault::TooLarge);
    ExpectNear(vertical.GetStartPoint(), m_vertical.GetStartPoint(), 0.0);
    ExpectNear(vertical.GetEndPoint(), m_vertical.GetEndPoint(), 0.0);
    ExpectNear(horizontal.GetStartPoint(), m_horizontal.GetStartPoint(), 0.0);
    ExpectNear(horizontal.GetEndPoint(), m_horizontal.GetEndPoint(), 0.0);
    EXPECT_EQ(arc.GetRadius(), 10.0);
}

INSTANTIATE_TEST_SUITE_P(Quadrants, CrossingLines,
                         testing::Values(CrossingCase{1, 1, true}, CrossingCase{1, 1, false},
                                         CrossingCase{-1, 1, true}, CrossingCase{-1, 1, false},
                                         CrossingCase{-1, -1, true}, CrossingCase{-1, -1, false},
                                         CrossingCase{1, -1, true}, CrossingCase{1, -1, false}),
                         CrossingName);

// A T: the stem ends on the bar. The bar keeps the picked side; the stem, which ends at
// the corner, is picked near it as in any corner.
TEST(Fillet, TShapeKeepsThePickedSideOfTheBar)
{
    CLine2D bar({0, 0}, {10, 0});
    CLine2D stem({5, 0}, {5, 10});
    CArc2D arc;
    ASSERT_EQ(Fillet(bar, stem, CPoint2D(2, 0), CPoint2D(5, 1), arc, 1.0), CornerFault::None);
    ExpectNear(arc.GetCentre(), CPoint2D(4, 1));
    ExpectNear(bar.GetStartPoint(), CPoint2D(0, 0));
    ExpectNear(bar.GetEndPoint(), CPoint2D(4, 0));
    ExpectNear(stem.GetStartPoint(), CPoint2D(5, 1));

    CLine2D otherBar({0, 0}, {10, 0});
    CLine2D otherStem({5, 0}, {5, 10});
    EXPECT_EQ(Fillet(otherBar, otherStem, CPoint2D(2, 0), CPoint2D(5, 9), arc, 1.0), CornerFault::PickAwayFromCorner);
}

// What no corner is made of says why.
TEST(Fillet, CrossingLinesPickedAtTheCrossingOrParallel)
{
    CLine2D vertical({0, -10}, {0, 40});
    CLine2D horizontal({-10, 0}, {40, 0});
    CArc2D arc;
    CLine2D bevel;
    EXPECT_EQ(Fillet(vertical, horizontal, CPoint2D(0, 0), CPoint2D(20, 0), arc, 2.5), CornerFault::PickAtCrossing);
    EXPECT_EQ(Chamfer(vertical, horizontal, CPoint2D(0, 20), CPoint2D(0, 0), bevel, 2.5), CornerFault::PickAtCrossing);
    CLine2D other({10, -10}, {10, 40});
    EXPECT_EQ(Fillet(vertical, other, CPoint2D(0, 20), CPoint2D(10, 20), arc, 2.5), CornerFault::Parallel);
    EXPECT_EQ(Chamfer(vertical, other, CPoint2D(0, 20), CPoint2D(10, 20), bevel, 2.5), CornerFault::Parallel);
    ExpectNear(vertical.GetStartPoint(), CPoint2D(0, -10), 0.0);
    ExpectNear(horizontal.GetEndPoint(), CPoint2D(40, 0), 0.0);
}

TEST(Chamfer, OnlyBetweenTwoLines)
{
    CLine2D line({0, 0}, {10, 0});
    CArc2D arc(CPoint2D(10, 5), 5.0, 270.0, 90.0);
    CLine2D bevel({1, 1}, {2, 2});
    EXPECT_EQ(Chamfer(line, arc, CPoint2D(9, 0), CPoint2D(10, 1), bevel, 1.0), CornerFault::NotLines);
    ExpectNear(bevel.GetStartPoint(), CPoint2D(1, 1), 0.0);
    ExpectNear(line.GetEndPoint(), CPoint2D(10, 0), 0.0);
}

} // namespace

/*
 * Checks the straight segment type and the shared curve behaviour: point-on tolerance, parameters,
 * nearest and foot points, orientation classes, the line equation, sub-segments, reversal, cover
 * comparison, the archive round trip, creation by kind, cloning and breaking lines and arcs at two
 * picks. Parameterised suites take their test names from CaseName. The archive test writes through
 * StoredBytes and reads back through LoadFromBytes, which also fails if any stored byte is left
 * unread.
 */
#include "geometry/arc2d.h"
#include "geometry/line2d.h"

#include "geometry/geometrytest.h"
#include "support/testdata.h"

#include <cmath>

namespace {

struct OnLineCase {
    const char* name;
    CPoint2D point;
    bool on;
};

class LineIsPointOnTest : public testing::TestWithParam<OnLineCase> {};

// A point is accepted when its distances to both ends add up to little more than the length. For
// "just past the end" the sum is 10.000005 + 0.000005 = 10 + 1e-5 and is accepted, so the
// tolerance lies between 1e-5 and 2e-5.
TEST_P(LineIsPointOnTest, AcceptsPointsWithinTheDistanceSumTolerance)
{
    const CLine2D line(CPoint2D(0, 0), CPoint2D(10, 0));
    EXPECT_EQ(line.IsPointOn(GetParam().point), GetParam().on) << GetParam().name;
}

// A point h off the middle of a 10 mm line has a distance sum 10 + h^2/5 (nearly).
INSTANTIATE_TEST_SUITE_P(
    Line2D, LineIsPointOnTest,
    testing::Values(OnLineCase{"start", CPoint2D(0, 0), true},
                    OnLineCase{"just past the end", CPoint2D(10.0 + 0.5e-5, 0), true},
                    OnLineCase{"one beyond the end", CPoint2D(11, 0), false},
                    OnLineCase{"inside", CPoint2D(3.3, 0), true},
                    OnLineCase{"sum 5e-6 too long", CPoint2D(5, 0.005), true},
                    OnLineCase{"sum 2e-5 too long", CPoint2D(5, 0.01), false},
                    OnLineCase{"far off", CPoint2D(5, 1), false}),
    CaseName());

// The parameter is the projection divided by the length: (15, 0) gives 15 / 5 = 3 and (-5, 7)
// gives -5 / 5 = -1, with y ignored. The nearest point keeps the parameter within 0 to 1, while
// the foot point stays on the infinite line.
TEST(Line2D, ParameterIsNotClampedButTheNearestPointIs)
{
    const CLine2D line(CPoint2D(0, 0), CPoint2D(5, 0));
    EXPECT_DOUBLE_EQ(line.GetParameter(CPoint2D(5, 0)), 1.0);
    EXPECT_DOUBLE_EQ(line.GetParameter(CPoint2D(15, 0)), 3.0);
    EXPECT_DOUBLE_EQ(line.GetParameter(CPoint2D(-5, 7)), -1.0);
    ExpectNear(line.GetNearestPoint(CPoint2D(15, 0)), CPoint2D(5, 0));
    ExpectNear(line.GetNearestPoint(CPoint2D(-2, 3)), CPoint2D(0, 0));
    ExpectNear(line.GetNearestPoint(CPoint2D(2, 3)), CPoint2D(2, 0));
    ExpectNear(line.GetFootPoint(CPoint2D(-2, 3)), CPoint2D(-2, 0));
}

// A span whose length overflows keeps a direction: the foot and the nearest point on it
// stay numbers.
TEST(Line2D, FootPointOfASpanWhoseLengthOverflowsIsANumber)
{
    // The span 1e308 - (-1e308) overflows to infinity, so any step that divides by that length
    // would give NaN. The foot must stay finite and lie exactly on the x axis.
    const CLine2D line(CPoint2D(-1e308, 0), CPoint2D(1e308, 0));
    const CPoint2D foot = line.GetFootPoint(CPoint2D(0, 5));
    EXPECT_TRUE(std::isfinite(foot.x) && std::isfinite(foot.y)) << foot.x << ", " << foot.y;
    EXPECT_EQ(foot.y, 0.0);
    const CPoint2D nearest = line.GetNearestPoint(CPoint2D(0, 5));
    EXPECT_TRUE(std::isfinite(nearest.x) && std::isfinite(nearest.y)) << nearest.x << ", " << nearest.y;
    const CLine2D diagonal(CPoint2D(-1e308, -1e308), CPoint2D(1e308, 1e308));
    const CPoint2D slanted = diagonal.GetFootPoint(CPoint2D(0, 0));
    EXPECT_TRUE(std::isfinite(slanted.x) && std::isfinite(slanted.y)) << slanted.x << ", " << slanted.y;
}

// With no length the parameter is 0 rather than a division by zero, and the orientation is 0.
TEST(Line2D, ZeroLengthLineAnswersItsStart)
{
    const CLine2D dot(CPoint2D(1, 1), CPoint2D(1, 1));
    EXPECT_EQ(dot.GetParameter(CPoint2D(4, 5)), 0.0);
    ExpectNear(dot.GetNearestPoint(CPoint2D(4, 5)), CPoint2D(1, 1));
    EXPECT_EQ(dot.GetOrientation(), 0);
}

// (2, 7) is equally far from both ends, and the tie goes to the end point. Moving to x = 1.9 makes
// the start nearer.
TEST(Line2D, NearerEndTieGoesToTheEnd)
{
    const CLine2D line(CPoint2D(0, 0), CPoint2D(4, 0));
    ExpectNear(line.GetNearerEnd(CPoint2D(2, 7)), CPoint2D(4, 0));
    ExpectNear(line.GetNearerEnd(CPoint2D(1.9, 7)), CPoint2D(0, 0));
}

struct OrientationCase {
    const char* name;
    CPoint2D end;
    int orientation;
};

class LineOrientationTest : public testing::TestWithParam<OrientationCase> {};

TEST_P(LineOrientationTest, ShortLinesHaveNoOrientation)
{
    EXPECT_EQ(CLine2D(CPoint2D(1, 1), GetParam().end).GetOrientation(), GetParam().orientation);
}

INSTANTIATE_TEST_SUITE_P(Line2D, LineOrientationTest,
                         testing::Values(OrientationCase{"short", CPoint2D(1.0009, 1), 0},
                                         OrientationCase{"horizontal", CPoint2D(-5, 1.000001), 1},
                                         OrientationCase{"vertical", CPoint2D(1.000001, 9), 2},
                                         OrientationCase{"inclined", CPoint2D(2, 2), 3}),
                         CaseName());

TEST(Line2D, EquationHoldsAtBothEnds)
{
    // The line through (1, 2) and (4, -1) is x + y = 3, so the origin is off it and c cannot be
    // zero.
    const CLine2D line(CPoint2D(1, 2), CPoint2D(4, -1));
    double a = 0, b = 0, c = 0;
    line.GetEquation(a, b, c);
    EXPECT_DOUBLE_EQ(a * 1 + b * 2 + c, 0.0);
    EXPECT_DOUBLE_EQ(a * 4 + b * -1 + c, 0.0);
    EXPECT_NE(a * 0 + b * 0 + c, 0.0);
}

TEST(Line2D, SubSegmentsAndReversal)
{
    const CLine2D line(CPoint2D(0, 0), CPoint2D(10, 0));
    // Parameters 1e-6 apart on a 10-long line would give a piece 1e-5 long, and SubSegment answers
    // nullptr for it. Parameters given in descending order give a piece that runs backwards, from
    // 8 to 2.
    EXPECT_EQ(line.SubSegment(0.4, 0.4 + 1e-6), nullptr);
    const auto backwards = line.SubSegment(0.8, 0.2);
    ASSERT_NE(backwards, nullptr);
    ExpectNear(backwards->GetStartPoint(), CPoint2D(8, 0));
    ExpectNear(backwards->GetEndPoint(), CPoint2D(2, 0));

    // Two reversals must restore both ends exactly, which is why the tolerance is 0.
    CLine2D twice(CPoint2D(1, 2), CPoint2D(3, 4));
    twice.Reverse();
    ExpectNear(twice.GetStartPoint(), CPoint2D(3, 4));
    twice.Reverse();
    ExpectNear(twice.GetStartPoint(), CPoint2D(1, 2), 0.0);
    ExpectNear(twice.GetEndPoint(), CPoint2D(3, 4), 0.0);
}

TEST(Line2D, DirectionIsTheUnnormalisedVector)
{
    // GetDirection(false) is the end minus the start, (3, 4), without scaling to unit length.
    const CLine2D line(CPoint2D(1, 1), CPoint2D(4, 5));
    const CVector3D d = line.GetDirection(false);
    EXPECT_EQ(d.x, 3.0);
    EXPECT_EQ(d.y, 4.0);
    EXPECT_DOUBLE_EQ(line.GetLength(), 5.0);
    ExpectNear(line.GetMidPoint(), CPoint2D(2.5, 3));
}

TEST(Line2D, CoverComparison)
{
    const CLine2D longLine(CPoint2D(0, 0), CPoint2D(10, 0));
    const CLine2D part(CPoint2D(2, 0), CPoint2D(5, 0));
    const CLine2D apart(CPoint2D(2, 1), CPoint2D(5, 1));
    // 1 when the first line covers the second, 2 when the second covers the first, and 0 when the
    // second lies off the first's line.
    EXPECT_EQ(CompareLineCover(longLine, part), 1);
    EXPECT_EQ(CompareLineCover(part, longLine), 2);
    EXPECT_EQ(CompareLineCover(longLine, apart), 0);
}

TEST(Line2D, ArchiveFormIsStartAndEnd)
{
    // Start and end fill 32 bytes in the archive. The round trip must reproduce both points with
    // zero tolerance and leave no byte unread.
    CLine2D line(CPoint2D(1, 2), CPoint2D(3, 4));
    const QByteArray bytes = StoredBytes(line);
    EXPECT_EQ(bytes, HexBytes("000000000000F03F 0000000000000040 0000000000000840 0000000000001040"));
    ASSERT_EQ(bytes.size(), 32);

    CLine2D loaded;
    LoadFromBytes(loaded, bytes);
    ExpectNear(loaded.GetStartPoint(), CPoint2D(1, 2), 0.0);
    ExpectNear(loaded.GetEndPoint(), CPoint2D(3, 4), 0.0);
}

TEST(Curve2D, CreateByKind)
{
    // Kinds 0 and 3 are outside the known kinds, so Create answers nullptr for them.
    EXPECT_EQ(CCurve2D::Create(CURVE_LINE)->GetKind(), CURVE_LINE);
    EXPECT_EQ(CCurve2D::Create(CURVE_ARC)->GetKind(), CURVE_ARC);
    EXPECT_EQ(CCurve2D::Create(0), nullptr);
    EXPECT_EQ(CCurve2D::Create(3), nullptr);
}

TEST(Curve2D, ClonesAreIndependentCopies)
{
    // Moving the clone by (1, 1) must leave the original where it was.
    const CLine2D line(CPoint2D(1, 2), CPoint2D(3, 4));
    std::unique_ptr<CCurve2D> copy = line.Clone();
    copy->Move(1, 1);
    ExpectNear(line.GetStartPoint(), CPoint2D(1, 2), 0.0);
    ExpectNear(copy->GetStartPoint(), CPoint2D(2, 3), 0.0);

    const CArc2D arc(CPoint2D(1, 1), 2.0, 30.0, -45.0);
    const std::unique_ptr<CCurve2D> arcCopy = arc.Clone();
    ExpectNear(arcCopy->GetEndPoint(), arc.GetEndPoint(), 0.0);
}

TEST(Curve2DBreak, LineKeepsThePiecesOutsideThePicks)
{
    const CLine2D line(CPoint2D(0, 0), CPoint2D(10, 0));
    CurveArray pieces;
    // The picks (6, 1) and (3, -1) project onto x = 6 and x = 3. They are given in either order,
    // the span between them is dropped, and the pieces come back in line order.
    EXPECT_EQ(line.Break(CPoint2D(6, 1), CPoint2D(3, -1), pieces), 2);
    ASSERT_EQ(pieces.size(), 2u);
    ExpectNear(pieces[0]->GetStartPoint(), CPoint2D(0, 0));
    ExpectNear(pieces[0]->GetEndPoint(), CPoint2D(3, 0));
    ExpectNear(pieces[1]->GetStartPoint(), CPoint2D(6, 0));
    ExpectNear(pieces[1]->GetEndPoint(), CPoint2D(10, 0));
}

TEST(Curve2DBreak, BreakingAtTheEndsLeavesNothingOnThatSide)
{
    const CLine2D line(CPoint2D(0, 0), CPoint2D(10, 0));
    CurveArray pieces;
    // Picks on both ends leave no piece at all. A pick before the start acts as the start, so only
    // the piece from 4 to 10 remains.
    EXPECT_EQ(line.Break(CPoint2D(0, 0), CPoint2D(10, 0), pieces), 0);
    EXPECT_EQ(line.Break(CPoint2D(-3, 0), CPoint2D(4, 0), pieces), 1);
    ASSERT_EQ(pieces.size(), 1u);
    ExpectNear(pieces[0]->GetStartPoint(), CPoint2D(4, 0));
    ExpectNear(pieces[0]->GetEndPoint(), CPoint2D(10, 0));
}

TEST(Curve2DBreak, ArcPiecesKeepTheArcsSense)
{
    const CArc2D arc(CPoint2D(0, 0), 1.0, 0.0, -180.0);
    CurveArray pieces;
    // Picks at parameters 0.75 and 0.25 of the clockwise half circle leave a first piece of a
    // quarter of -180, which is -45 degrees. The second piece still ends at the arc's end (-1, 0).
    EXPECT_EQ(arc.Break(arc.PointAt(0.75), arc.PointAt(0.25), pieces), 2);
    ASSERT_EQ(pieces.size(), 2u);
    const auto* first = dynamic_cast<const CArc2D*>(pieces[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->GetIncludedAngle(), -45.0, 1e-9);
    ExpectNear(pieces[1]->GetEndPoint(), CPoint2D(-1, 0));
}

TEST(Curve2DBreak, FullCircleLeavesTheRestOfTheCircle)
{
    const CArc2D circle(CPoint2D(2, 3), 5.0);
    CurveArray pieces;
    // The picks lie 6 from the centre at angles 0 and 90, and the angles alone choose the cut. The
    // quarter between them is dropped and the rest starts at 90 and runs 270 degrees.
    EXPECT_EQ(circle.Break(CPoint2D(8, 3), CPoint2D(2, 9), pieces), 1);
    ASSERT_EQ(pieces.size(), 1u);
    const auto* rest = dynamic_cast<const CArc2D*>(pieces[0].get());
    ASSERT_NE(rest, nullptr);
    ExpectNear(rest->GetCentre(), CPoint2D(2, 3));
    EXPECT_NEAR(rest->GetStartAngle(), 90.0, 1e-9);
    EXPECT_NEAR(rest->GetIncludedAngle(), 270.0, 1e-9);
}

TEST(Curve2DBreak, FullCircleBrokenAtOnePointStaysAFullCircle)
{
    const CArc2D circle(CPoint2D(2, 3), 5.0);
    CurveArray pieces;
    // A single pick at angle 90 cuts nothing away. The circle stays full but now starts at (2, 8),
    // the point at that angle.
    EXPECT_EQ(circle.Break(CPoint2D(2, 10), CPoint2D(2, 10), pieces), 1);
    ASSERT_EQ(pieces.size(), 1u);
    const auto* rest = dynamic_cast<const CArc2D*>(pieces[0].get());
    ASSERT_NE(rest, nullptr);
    EXPECT_TRUE(rest->IsFullCircle());
    ExpectNear(rest->GetCentre(), CPoint2D(2, 3));
    EXPECT_NEAR(rest->GetRadius(), 5.0, 1e-9);
    ExpectNear(rest->GetStartPoint(), CPoint2D(2, 8));
}

} // namespace

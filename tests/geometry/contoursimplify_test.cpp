/*
 * Tests FitSegmentRun, which replaces a run of segments with a single line or arc and reports a
 * count and a mean deviation. Also tests the CContour2D edits Simplify, FitToLine, FitToArc,
 * Smooth and Resample. Input chains are sampled from circles, a line with alternating noise and a
 * rippled wave. Results are checked for kinds, end points, chaining and distance to the original
 * points, using the helpers in contourtest.h.
 */
#include "geometry/arc2d.h"
#include "geometry/contour2d.h"
#include "geometry/line2d.h"
#include "geometry/segmentrun.h"

#include "contourtest.h"
#include "geometry/geometrytest.h"
#include "support/processortime.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Points every `step` degrees from `from` to `to` on the circle of radius 10 about c.
std::vector<CPoint2D> ArcPoints(const CPoint2D& c, double from, double to, double step)
{
    // The 1e-9 slack lets the last angle be reached despite rounding in a += step. For example, 0
    // to 90 in steps of 15 gives 7 points.
    std::vector<CPoint2D> points;
    for (double a = from; a <= to + 1e-9; a += step)
        points.push_back(OnCircle(c, 10.0, a));
    return points;
}

// Points along the x axis from 0 to 20, every other one lifted by `noise`.
std::vector<CPoint2D> NoisyLine(double noise)
{
    // 21 points and so 20 segments; each odd x is lifted by noise, making a zigzag.
    std::vector<CPoint2D> points;
    for (int i = 0; i <= 20; ++i)
        points.emplace_back(i, i % 2 == 0 ? 0.0 : noise);
    return points;
}

// The pointers are borrowed from the contour, which must outlive the returned vector.
std::vector<const CCurve2D*> SegmentsOf(const CContour2D& contour)
{
    std::vector<const CCurve2D*> run;
    for (int i = 0; i < contour.GetCount(); ++i)
        run.push_back(contour.GetAt(i));
    return run;
}

TEST(SegmentRun, CollinearLinesBecomeOneLine)
{
    const auto chain = Polyline({{0, 0}, {3, 0}, {7, 0}, {10, 0}});
    // The sentinel values show that FitSegmentRun writes both output parameters.
    int count = -1;
    double deviation = -1.0;
    const auto fitted = FitSegmentRun(SegmentsOf(*chain), 1e-6, count, deviation);
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(fitted->GetKind(), CURVE_LINE);
    EXPECT_EQ(count, 1);
    EXPECT_NEAR(deviation, 0.0, 1e-12);
    ExpectNear(fitted->GetStartPoint(), CPoint2D(0, 0));
    ExpectNear(fitted->GetEndPoint(), CPoint2D(10, 0));
}

TEST(SegmentRun, ChordsOfACircleBecomeOneArcFromAtLeastFourPoints)
{
    // 0° to 90° in steps of 15° gives 7 points and 6 chords. The fitted arc must pass exactly
    // through the first and last points, (15, 5) and (5, 15).
    const auto chords = Polyline(ArcPoints(CPoint2D(5, 5), 0.0, 90.0, 15.0));
    int count = 0;
    double deviation = 0.0;
    const auto fitted = FitSegmentRun(SegmentsOf(*chords), 0.01, count, deviation);
    ASSERT_NE(fitted, nullptr);
    ASSERT_EQ(fitted->GetKind(), CURVE_ARC);
    EXPECT_EQ(count, 1);
    EXPECT_LT(deviation, 0.01);
    const auto& arc = dynamic_cast<const CArc2D&>(*fitted);
    EXPECT_NEAR(arc.GetRadius(), 10.0, 1e-6);
    ExpectNear(arc.GetCentre(), CPoint2D(5, 5), 1e-6);
    ExpectNear(arc.GetStartPoint(), CPoint2D(15, 5), 1e-9);
    ExpectNear(arc.GetEndPoint(), CPoint2D(5, 15), 1e-9);

    // Two chords give three points: too few for an arc. The deviation is the line's.
    const auto two = Polyline(ArcPoints(CPoint2D(5, 5), 0.0, 90.0, 45.0));
    EXPECT_EQ(FitSegmentRun(SegmentsOf(*two), 0.01, count, deviation), nullptr);
    // A refused fit reports a count of 0.
    EXPECT_EQ(count, 0);
    EXPECT_NEAR(deviation, (10.0 - 10.0 * std::sqrt(0.5)) / 3.0, 1e-9);
}

TEST(SegmentRun, OneSegmentIsAnsweredAsACopy)
{
    // A single segment is accepted even with a tolerance of 0. It comes back as a new object (the
    // address differs) with the same 50° sweep, a count of 1 and a deviation of 0. An empty run
    // gives null.
    const CArc2D arc(CPoint2D(1, 2), 3.0, 10.0, 50.0);
    const std::vector<const CCurve2D*> run{&arc};
    int count = 0;
    double deviation = 1.0;
    const auto fitted = FitSegmentRun(run, 0.0, count, deviation);
    ASSERT_NE(fitted, nullptr);
    EXPECT_NE(fitted.get(), &arc);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(deviation, 0.0);
    EXPECT_EQ(dynamic_cast<const CArc2D&>(*fitted).GetIncludedAngle(), 50.0);
    EXPECT_EQ(FitSegmentRun({}, 1.0, count, deviation), nullptr);
}

// One Simplify case; kinds lists the CURVE_ kind of each resulting segment in order.
struct SimplifyCase {
    const char* name;
    std::vector<CPoint2D> points;
    bool close;
    double tolerance;
    std::vector<int> kinds; // of the simplified segments
};

class SimplifyTest : public testing::TestWithParam<SimplifyCase> {};

TEST_P(SimplifyTest, ReplacesRunsWithinTheTolerance)
{
    const SimplifyCase& c = GetParam();
    auto contour = Polyline(c.points, c.close);
    // The ends are recorded before Simplify. Afterwards the start must match within 1e-9 and the
    // end within 1e-6.
    const CPoint2D start = contour->GetFirst()->GetStartPoint();
    const CPoint2D end = contour->GetLast()->GetEndPoint();
    contour->Simplify(c.tolerance);
    ASSERT_EQ(contour->GetCount(), static_cast<int>(c.kinds.size()));
    for (int i = 0; i < contour->GetCount(); ++i)
        EXPECT_EQ(contour->GetAt(i)->GetKind(), c.kinds[static_cast<std::size_t>(i)]) << i;
    ExpectChained(*contour);
    ExpectNear(contour->GetFirst()->GetStartPoint(), start, 1e-9);
    ExpectNear(contour->GetLast()->GetEndPoint(), end, 1e-6);
    // The mean decides, so single points may lie up to twice the tolerance away.
    EXPECT_LT(LargestDistance(*contour, c.points), 2.0 * c.tolerance + 1e-9);
}

// Ten chords in 10° steps on the radius-10 circle about the origin, from (10, 0) to (0, 10). The
// chain then continues along y = 10, which touches the circle at (0, 10).
std::vector<CPoint2D> ArcThenLine()
{
    std::vector<CPoint2D> points = ArcPoints(CPoint2D(0, 0), 0.0, 90.0, 10.0);
    points.emplace_back(-20, 10);
    return points;
}

// "collinear runs" has two straight runs that meet at a right angle, so two lines result. With
// noise of 0.01 and a tolerance of 0.001, nothing merges and all 20 segments stay. The closed
// square's midpoint (5, 0) is removed, leaving 4 lines.
INSTANTIATE_TEST_SUITE_P(
    ContourSimplify, SimplifyTest,
    testing::Values(
        SimplifyCase{"collinear runs", {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}}, false, 0.01,
                     {CURVE_LINE, CURVE_LINE}},
        SimplifyCase{"noise below the tolerance", NoisyLine(0.01), false, 0.05, {CURVE_LINE}},
        SimplifyCase{"noise above the tolerance", NoisyLine(0.01), false, 0.001, std::vector<int>(20, CURVE_LINE)},
        // A run of two chords has three points, too few for an arc, so it must first
        // pass as a line; from four points on it grows as an arc.
        SimplifyCase{"an arc then a line", ArcThenLine(), false, 0.06, {CURVE_ARC, CURVE_LINE}},
        SimplifyCase{"closed square", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, true, 0.01,
                     {CURVE_LINE, CURVE_LINE, CURVE_LINE, CURVE_LINE}}),
    CaseName());

// Simplify on a contour with no segments must leave it empty.
TEST(ContourSimplify, EmptyContourStaysEmpty)
{
    CContour2D contour;
    contour.Simplify(1.0);
    EXPECT_EQ(contour.GetCount(), 0);
}

// FitToLine accepts only an open chain made entirely of lines that lies within the tolerance. It
// refuses a closed chain even with a tolerance of 1, and refuses a chain containing an arc. A
// refused fit leaves the segments as they were, and a single line is accepted even with a
// tolerance of 0.
TEST(ContourSimplify, FitToLineTakesOpenChainsOfLinesWithinTheTolerance)
{
    auto noisy = Polyline(NoisyLine(0.02));
    EXPECT_TRUE(noisy->FitToLine(0.05));
    ASSERT_EQ(noisy->GetCount(), 1);
    EXPECT_EQ(noisy->GetFirst()->GetKind(), CURVE_LINE);
    EXPECT_NEAR(noisy->GetExtents().GetWidth(), 20.0, 1e-6);

    auto tooNoisy = Polyline(NoisyLine(0.2));
    EXPECT_FALSE(tooNoisy->FitToLine(0.05));
    EXPECT_EQ(tooNoisy->GetCount(), 20);

    auto closed = Polyline({{0, 0}, {10, 0}, {10, 0.001}}, true);
    EXPECT_FALSE(closed->FitToLine(1.0));

    auto withArc = Polyline({{0, 0}, {10, 0}});
    // The arc has centre (10, 1), radius 1 and starts at 270°, so it begins at (10, 0), where the
    // line ends.
    withArc->Add(std::make_unique<CArc2D>(CPoint2D(10, 1), 1.0, 270.0, 1.0));
    EXPECT_FALSE(withArc->FitToLine(1.0));

    auto single = Polyline({{0, 0}, {3, 4}});
    EXPECT_TRUE(single->FitToLine(0.0));
    EXPECT_EQ(single->GetCount(), 1);
}

// 0° to 270° in steps of 30° gives 10 points. A 270° arc spans the circle's full width of 20. The
// closed chain of 12 points becomes a single full circle.
TEST(ContourSimplify, FitToArcMakesAnArcOrAFullCircle)
{
    auto open = Polyline(ArcPoints(CPoint2D(2, 3), 0.0, 270.0, 30.0));
    EXPECT_TRUE(open->FitToArc(0.01));
    ASSERT_EQ(open->GetCount(), 1);
    const auto& arc = dynamic_cast<const CArc2D&>(*open->GetFirst());
    EXPECT_NEAR(arc.GetRadius(), 10.0, 1e-6);
    EXPECT_NEAR(arc.GetIncludedAngle(), 270.0, 1e-6);
    EXPECT_NEAR(open->GetExtents().GetWidth(), 20.0, 1e-6);

    auto closed = Polyline(ArcPoints(CPoint2D(2, 3), 0.0, 330.0, 30.0), true);
    EXPECT_TRUE(closed->FitToArc(0.01));
    ASSERT_EQ(closed->GetCount(), 1);
    const auto& circle = dynamic_cast<const CArc2D&>(*closed->GetFirst());
    EXPECT_TRUE(circle.IsFullCircle());
    ExpectNear(circle.GetCentre(), CPoint2D(2, 3), 1e-6);
}

TEST(ContourSimplify, FitToArcRefusesWhatNoArcFitsAndKeepsTooFewPoints)
{
    // A square with its side middles: eight points no circle fits.
    auto square = Polyline({{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5}}, true);
    EXPECT_FALSE(square->FitToArc(0.1));
    // The refused fit leaves all 8 segments in place.
    EXPECT_EQ(square->GetCount(), 8);

    // Four corners are too few to judge: left as they are, reported as done.
    auto three = Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_TRUE(three->FitToArc(0.1));
    EXPECT_EQ(three->GetCount(), 3);
}

// Smooth reports success on three lines bent at right angles but leaves all four corners where
// they are.
TEST(ContourSmooth, ThreeBentLinesAreLeftAsTheyAre)
{
    auto contour = Polyline({{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    EXPECT_TRUE(contour->Smooth(0.1));
    ExpectCorners(*contour, {{0, 0}, {10, 0}, {10, 10}, {20, 10}});
}

// A wavy chain: sampled every 0.5 along x with a small ripple on a slow wave.
std::vector<CPoint2D> Wave()
{
    // 121 samples and so 120 segments; the ripple alternates between +0.02 and -0.02.
    std::vector<CPoint2D> points;
    for (int i = 0; i <= 120; ++i) {
        const double x = 0.5 * i;
        points.emplace_back(x, 5.0 * std::sin(x / 10.0) + (i % 2 == 0 ? 0.02 : -0.02));
    }
    return points;
}

TEST(ContourSmooth, KeepsTheEndPointsExactly)
{
    const std::vector<CPoint2D> wave = Wave();
    auto contour = Polyline(wave);
    // Smooth must reduce the segment count, add no arcs and keep both end points bit for bit,
    // which is why the checks below use EXPECT_EQ rather than a tolerance.
    EXPECT_TRUE(contour->Smooth(0.05));
    EXPECT_FALSE(contour->HasArcs());
    EXPECT_LT(contour->GetCount(), 120);
    EXPECT_EQ(contour->GetFirst()->GetStartPoint().x, wave.front().x);
    EXPECT_EQ(contour->GetFirst()->GetStartPoint().y, wave.front().y);
    EXPECT_EQ(contour->GetLast()->GetEndPoint().x, wave.back().x);
    EXPECT_EQ(contour->GetLast()->GetEndPoint().y, wave.back().y);
    ExpectChained(*contour);
    EXPECT_LT(LargestDistance(*contour, wave), 0.5);
}

TEST(ContourSmooth, ClosedChainStaysClosed)
{
    // 72 points, one every 5°, on a radius of 10 + 2·sin(3a), giving a three-lobed closed shape.
    std::vector<CPoint2D> blob;
    for (int a = 0; a < 360; a += 5)
        blob.push_back(OnCircle(CPoint2D(0, 0), 10.0 + 2.0 * std::sin(3.0 * a * std::numbers::pi / 180.0), a));
    auto contour = Polyline(blob, true);
    EXPECT_TRUE(contour->Smooth(0.02));
    EXPECT_TRUE(contour->IsClosed());
    // The start point of the closed chain must not move at all (tolerance 0).
    ExpectNear(contour->GetFirst()->GetStartPoint(), blob.front(), 0.0);
}

TEST(ContourSmooth, ToleranceOfZeroLeavesTheChain)
{
    auto contour = Polyline(Wave());
    // A tolerance of 0 reports success but keeps all 120 segments.
    EXPECT_TRUE(contour->Smooth(0.0));
    EXPECT_EQ(contour->GetCount(), 120);
}

TEST(ContourResample, SpacesThePointsEvenlyAcrossSegments)
{
    // The legs are 4 and 6 long. For steps 1 and 5 the test expects spacings of 10/11 and 10/6,
    // that is 12 and 7 points.
    const auto contour = Polyline({{0, 0}, {4, 0}, {4, 6}}); // 10 long
    for (const auto& [step, spacing] : {std::pair{1.0, 10.0 / 11.0}, std::pair{5.0, 10.0 / 6.0}}) {
        SCOPED_TRACE(step);
        // The dummy point shows that Resample replaces the vector's contents: the front must be
        // the chain's start.
        std::vector<CPoint2D> points{{99, 99}};
        const int count = contour->Resample(points, step);
        ASSERT_EQ(count, static_cast<int>(points.size()));
        ASSERT_GE(count, 2);
        ExpectNear(points.front(), CPoint2D(0, 0), 0.0);
        ExpectNear(points.back(), CPoint2D(4, 6), 1e-9);
        double travelled = 0.0;
        for (int i = 1; i < count; ++i) {
            const CPoint2D& p = points[static_cast<std::size_t>(i)];
            travelled = p.x + p.y; // the distance along this L-shaped chain
            EXPECT_NEAR(travelled, i * spacing, 1e-9) << i;
        }
    }
}

TEST(ContourResample, StepsThatAreNotPositiveGiveNoPoints)
{
    const auto contour = Polyline({{0, 0}, {10, 0}});
    // A step of 0, a negative step and NaN all give 0 points and empty the vector; an empty
    // contour also gives 0.
    for (const double step : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        std::vector<CPoint2D> points{{1, 1}};
        EXPECT_EQ(contour->Resample(points, step), 0) << step;
        EXPECT_TRUE(points.empty());
    }
    std::vector<CPoint2D> points;
    EXPECT_EQ(CContour2D().Resample(points, 1.0), 0);
}

TEST(ContourResample, TinyStepsAreBounded)
{
    // A step of 1e-300 on a chain 1000 long must still give only about 100000 points and finish
    // within five seconds of processor time.
    const auto contour = Polyline({{0, 0}, {1000, 0}});
    std::vector<CPoint2D> points;
    const auto started = ProcessorTimeUsed();
    const int count = contour->Resample(points, 1e-300);
    EXPECT_LT(ProcessorTimeUsed() - started, std::chrono::seconds(5));
    EXPECT_LE(count, 100002);
    EXPECT_GE(count, 100000);
}

} // namespace

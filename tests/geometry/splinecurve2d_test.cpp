/*
 * Checks CSplineCurve2D, which fits a B-spline through points (interpolating, with no tolerance)
 * or near them (approximating, with a tolerance), together with the helpers it rests on. For the
 * approximating kind, SearchControlCount tries one control count after another. It uses a fit
 * function that returns a mean deviation or nothing, and ChooseSplineTrial then picks the trial to
 * keep. The tests drive both with made-up fit functions so the exact sequence of counts can be
 * pinned down. MeasureSplineFit reports how far a curve lies from the points, and GetContour
 * samples the curve into segments.
 */
#include "geometry/bspline2d.h"
#include "geometry/contour2d.h"
#include "geometry/leastsquares.h"
#include "geometry/splinecurve2d.h"

#include "geometry/geometrytest.h"
#include "support/processortime.h"

#include <chrono>
#include <cmath>
#include <map>
#include <vector>

namespace {

// The distance from p to the nearest point of the spline: a dense sampling, then a
// golden-section search about the best sample.
double DistanceToCurve(const CSplineCurve2D& spline, const CPoint2D& p)
{
    // 4001 evenly spaced parameters locate the best sample, whose two neighbours then bracket the
    // nearest point.
    constexpr int samples = 4000;
    int best = 0;
    for (int k = 1; k <= samples; ++k) {
        if (Distance(spline.PointAt(k / double(samples)), p) < Distance(spline.PointAt(best / double(samples)), p))
            best = k;
    }
    // The bracket is clamped to [0, 1], so a best sample at either end stays on the curve.
    double low = std::max(0.0, (best - 1) / double(samples));
    double high = std::min(1.0, (best + 1) / double(samples));
    // Each step shrinks the bracket by the golden ratio of about 0.618. After 100 steps its
    // starting width of 0.0005 is far below double precision.
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    for (int step = 0; step < 100; ++step) {
        const double a = high - ratio * (high - low);
        const double b = low + ratio * (high - low);
        // The side with the nearer probe is kept, which assumes a single minimum inside the
        // bracket.
        if (Distance(spline.PointAt(a), p) < Distance(spline.PointAt(b), p))
            high = b;
        else
            low = a;
    }
    return Distance(spline.PointAt((low + high) / 2.0), p);
}

// 100 points along a slanted straight line.
std::vector<CPoint2D> StraightRun()
{
    std::vector<CPoint2D> points;
    for (int k = 0; k < 100; ++k)
        points.push_back(CPoint2D(2.0 + 0.5 * k, -1.0 + 0.25 * k));
    return points;
}

std::vector<int> ControlCounts(const std::vector<SplineTrial>& trials)
{
    std::vector<int> counts;
    for (const SplineTrial& trial : trials)
        counts.push_back(trial.controlCount);
    return counts;
}

TEST(SplineCurve2D, InterpolatesThreePoints)
{
    const std::vector<CPoint2D> points{{0, 0}, {5, 5}, {10, 0}};
    const CSplineCurve2D spline(points);
    ASSERT_TRUE(spline.HasCurve());
    EXPECT_EQ(spline.GetKind(), SPLINE_INTERPOLATING);
    // Three points give five control points, because an interpolating spline has two more control
    // points than it has points.
    EXPECT_EQ(spline.GetCurve()->GetControlCount(), 5);
    ExpectNear(spline.PointAt(0.0), CPoint2D(0, 0), 1e-12);
    ExpectNear(spline.PointAt(1.0), CPoint2D(10, 0), 1e-12);
    // The point list is symmetric, so the middle point sits at the middle parameter.
    ExpectNear(spline.PointAt(0.5), CPoint2D(5, 5), 1e-9);
    EXPECT_LT(spline.GetTolerance(), 1e-9);
}

TEST(SplineCurve2D, InterpolatingSplinePassesThroughEveryPoint)
{
    const std::vector<CPoint2D> points{{0, 0},   {3, 4},  {4, 9},   {10, 10}, {11, 2},  {7, -3},
                                       {7.5, -3.2}, {20, 0}, {25, 12}, {18, 15}, {18, 15.5}, {30, 30}};
    const CSplineCurve2D spline(points);
    ASSERT_TRUE(spline.HasCurve());
    EXPECT_LT(spline.GetTolerance(), 1e-9);
    for (const CPoint2D& p : points)
        EXPECT_LT(DistanceToCurve(spline, p), 1e-7) << p.x << ", " << p.y;
}

// Files may hold splines of tens of thousands of points. The banded interpolation system
// must factor in about linear time: with a fill-reducing column order these 5000 points
// took half a minute, and the factor grew with the square of the point count.
TEST(SplineCurve2D, InterpolatesThousandsOfPointsQuickly)
{
    std::vector<CPoint2D> points;
    for (int k = 0; k < 5000; ++k)
        points.push_back(CPoint2D(0.5 * k, 50.0 * std::sin(1.7 * k)));
    // Processor time is measured rather than wall time, so a busy machine cannot fail the test.
    const auto start = ProcessorTimeUsed();
    const CSplineCurve2D spline(points);
    const std::chrono::duration<double> elapsed = ProcessorTimeUsed() - start;
    ASSERT_TRUE(spline.HasCurve());
    EXPECT_LT(spline.GetTolerance(), 1e-6);
    EXPECT_LT(elapsed.count(), 5.0);
}

TEST(SplineCurve2D, APointRepeatedInARowCountsOnce)
{
    const std::vector<CPoint2D> points{{0, 0}, {5, 5}, {5, 5}, {10, 0}, {15, 5}, {15, 5}};
    const CSplineCurve2D spline(points);
    ASSERT_TRUE(spline.HasCurve());
    // Six points with two repeats leave four distinct ones, hence six control points.
    EXPECT_EQ(spline.GetCurve()->GetControlCount(), 6);
    for (const CPoint2D& p : points)
        EXPECT_LT(DistanceToCurve(spline, p), 1e-7);
    EXPECT_EQ(spline.GetPoints().size(), points.size()); // the copy keeps every point
}

TEST(SplineCurve2D, ApproximatingStraightRunSearchesDownToSixControlPoints)
{
    const auto exact = [](int) -> std::optional<double> { return 0.0; };
    // With every fit exact, each trial passes and the count keeps falling, from 22 to 13 to 8 and
    // then to 6.
    EXPECT_EQ(ControlCounts(SearchControlCount(100, 0.1, exact)), (std::vector<int>{22, 13, 8, 6}));

    const std::vector<CPoint2D> points = StraightRun();
    const CSplineCurve2D spline(points, 0.1);
    ASSERT_TRUE(spline.HasCurve());
    EXPECT_EQ(spline.GetKind(), SPLINE_APPROXIMATING);
    EXPECT_EQ(spline.GetCurve()->GetControlCount(), 6);
    EXPECT_LT(spline.GetTolerance(), 1e-9);
    ExpectNear(spline.PointAt(0.0), points.front(), 1e-12);
    ExpectNear(spline.PointAt(1.0), points.back(), 1e-12);
    // The points are evenly spaced, so parameter 0.5 falls at k = 49.5, halfway between the 50th
    // and 51st points.
    ExpectNear(spline.PointAt(0.5), CPoint2D(2.0 + 0.5 * 49.5, -1.0 + 0.25 * 49.5), 1e-9);
}

TEST(SplineCurve2D, RequestedToleranceIsAtLeastEpsilon)
{
    // One point a hair off the line: every fit deviates a little, far below 1e-5.
    std::vector<CPoint2D> points = StraightRun();
    points[50].y += 1e-4;
    // A requested tolerance of 0 is raised to a small positive one. The reported tolerance is the
    // mean deviation actually reached, which is above 0 because of the bumped point.
    const CSplineCurve2D spline(points, 0.0);
    ASSERT_TRUE(spline.HasCurve());
    EXPECT_EQ(spline.GetCurve()->GetControlCount(), 6);
    EXPECT_GT(spline.GetTolerance(), 0.0);
    EXPECT_LE(spline.GetTolerance(), 1e-5);
}

TEST(SplineCurve2D, KeepsTheLastPassingCurveWhenLaterTrialsFail)
{
    const std::map<int, double> means{{22, 0.05}, {13, 0.2}, {17, 0.08}, {15, 0.15}};
    // means.at throws for any other count, so the search may try only these four. 22 and 17 pass,
    // 13 and 15 miss 0.1, and the last passing trial (index 2, with 17 control points) is chosen.
    const auto fit = [&](int m) -> std::optional<double> { return means.at(m); };
    const std::vector<SplineTrial> trials = SearchControlCount(100, 0.1, fit);
    ASSERT_EQ(ControlCounts(trials), (std::vector<int>{22, 13, 17, 15}));
    EXPECT_EQ(ChooseSplineTrial(trials), 2);

    // A real chain where the search ends on a failing trial (9 control points) after a
    // passing one (12).
    std::vector<CPoint2D> wave;
    for (int k = 0; k < 30; ++k)
        wave.push_back(CPoint2D(k, 3.0 * std::sin(k / 3.0)));
    const CSplineCurve2D spline(wave, 0.1);
    ASSERT_TRUE(spline.HasCurve());
    EXPECT_EQ(spline.GetCurve()->GetControlCount(), 12);
    EXPECT_LE(spline.GetTolerance(), 0.1);
    double mean = 0.0, rms = 0.0;
    MeasureSplineFit(*spline.GetCurve(), wave, SPLINE_PARAM_CHORD_LENGTH, false, mean, rms);
    // The tolerance a spline reports is the mean deviation measured at the chord-length parameters
    // of its points.
    EXPECT_DOUBLE_EQ(spline.GetTolerance(), mean);
}

TEST(SplineCurve2D, AFailedFitNarrowsTheSearchAndRelaxesTheTolerance)
{
    // 0.12 misses the tolerance of 0.1 but meets it once relaxed to 0.15.
    const auto fit = [](int m) -> std::optional<double> {
        if (m == 22)
            return std::nullopt;
        return 0.12;
    };
    const std::vector<SplineTrial> trials = SearchControlCount(100, 0.1, fit);
    // The failed fit at 22 sends the search up to 31. Every later trial passes under the relaxed
    // tolerance, so the last one is kept: index 4, with 7 control points.
    ASSERT_EQ(ControlCounts(trials), (std::vector<int>{22, 31, 17, 10, 7}));
    EXPECT_FALSE(trials[0].mean.has_value());
    for (std::size_t k = 1; k < trials.size(); ++k)
        EXPECT_TRUE(trials[k].passed) << k;
    EXPECT_EQ(ChooseSplineTrial(trials), 4);
}

TEST(SplineCurve2D, WithoutAPassingTrialTheClosestFitIsKept)
{
    const auto fit = [](int m) -> std::optional<double> { return m == 41 ? 0.3 : 0.5; };
    const std::vector<SplineTrial> trials = SearchControlCount(100, 0.1, fit);
    // Every mean misses 0.1, so the count keeps rising after 22. With no passing trial, the lowest
    // mean (0.3, at index 1) is chosen, and a lone trial without a mean gives -1.
    ASSERT_EQ(ControlCounts(trials), (std::vector<int>{22, 41, 50, 55, 57}));
    EXPECT_EQ(ChooseSplineTrial(trials), 1);
    EXPECT_EQ(ChooseSplineTrial(std::vector<SplineTrial>{{10, std::nullopt, false}}), -1);
}

TEST(SplineCurve2D, TooFewPointsGiveNoCurve)
{
    const std::vector<CPoint2D> three{{0, 0}, {1, 1}, {2, 0}};
    const CSplineCurve2D approximating(three, 0.1);
    EXPECT_FALSE(approximating.HasCurve());
    EXPECT_EQ(approximating.GetCurve(), nullptr);
    // With no curve, the requested tolerance is kept, PointAt returns (0, 0) and the contour is
    // empty.
    EXPECT_EQ(approximating.GetTolerance(), 0.1);
    ExpectNear(approximating.PointAt(0.5), CPoint2D(0, 0));
    EXPECT_EQ(approximating.GetContour().GetCount(), 0);

    const std::vector<CPoint2D> one{{4, 4}};
    const CSplineCurve2D single(one);
    EXPECT_FALSE(single.HasCurve());
    EXPECT_EQ(single.GetTolerance(), 0.0);
    const std::vector<CPoint2D> sameTwice{{4, 4}, {4, 4}};
    // Two equal points count as one, so they give no more curve than a single point.
    EXPECT_FALSE(CSplineCurve2D(sameTwice).HasCurve());

    // Four points are enough for the approximating kind.
    const std::vector<CPoint2D> four{{0, 0}, {1, 1}, {2, 0}, {3, 1}};
    EXPECT_TRUE(CSplineCurve2D(four, 0.1).HasCurve());
}

struct SamplingCase {
    const char* name;
    int points;   // an interpolating spline has two control points more
    int segments; // of the sampled contour
};

class SplineSamplingTest : public testing::TestWithParam<SamplingCase> {};

TEST_P(SplineSamplingTest, StepsFinerForMoreControlPoints)
{
    const SamplingCase& c = GetParam();
    std::vector<CPoint2D> zigzag;
    for (int k = 0; k < c.points; ++k)
        zigzag.push_back(CPoint2D(10.0 * k, k % 2 == 0 ? 0.0 : 20.0));
    const CSplineCurve2D spline(zigzag);
    ASSERT_TRUE(spline.HasCurve());
    ASSERT_EQ(spline.GetCurve()->GetControlCount(), c.points + 2);
    const CContour2D& contour = spline.GetContour();
    // The segment counts match one over the step, rounded to the nearest whole number: 1 / 0.0075
    // = 133.3 gives 133, and 1 / 0.005625 = 177.8 gives 178. Each step is three quarters of the
    // one before.
    EXPECT_EQ(contour.GetCount(), c.segments);
    EXPECT_FALSE(contour.IsClosed());
    ExpectNear(contour.GetFirst()->GetStartPoint(), zigzag.front(), 1e-12);
    ExpectNear(contour.GetLast()->GetEndPoint(), zigzag.back(), 1e-9);
    // The cache is kept until it is rebuilt.
    EXPECT_EQ(&spline.GetContour(), &contour);
}

INSTANTIATE_TEST_SUITE_P(SplineCurve2D, SplineSamplingTest,
                         testing::Values(SamplingCase{"10 control points, step 0.01", 8, 100},
                                         SamplingCase{"18 control points, step 0.01", 16, 100},
                                         SamplingCase{"20 control points, step 0.0075", 18, 133},
                                         SamplingCase{"28 control points, step 0.005625", 26, 178},
                                         SamplingCase{"37 control points, step 0.00421875", 35, 237}),
                         CaseName());

TEST(SplineCurve2D, MeasuresTheFitAtTheChosenParameters)
{
    // Unevenly spaced points on a line: the interpolating curve meets them at their
    // chord-length parameters, not at even steps.
    const std::vector<CPoint2D> points{{0, 0}, {1, 0}, {5, 0}, {6, 0}};
    const CSplineCurve2D spline(points);
    ASSERT_TRUE(spline.HasCurve());
    const CBSpline2D& curve = *spline.GetCurve();
    double mean = -1.0, rms = -1.0;
    // The chord-length parameters here are 0, 1/6, 5/6 and 1, where the curve meets the points, so
    // the deviation there is about zero.
    EXPECT_LT(MeasureSplineFit(curve, points, SPLINE_PARAM_CHORD_LENGTH, false, mean, rms), 1e-9);
    EXPECT_LT(mean, 1e-9);

    // With uniform steps, the points are compared with the curve at 0, 1/3, 2/3 and 1 instead, and
    // the largest deviation exceeds 0.5. Mean, rms and largest deviation rise in that order.
    const double uniformLargest = MeasureSplineFit(curve, points, SPLINE_PARAM_CHORD_LENGTH, true, mean, rms);
    EXPECT_GT(uniformLargest, 0.5);
    EXPECT_GT(mean, 0.0);
    EXPECT_LE(mean, rms);
    EXPECT_LE(rms, uniformLargest);
    double otherMean = 0.0, otherRms = 0.0;
    // Passing 1501 as the kind gives the same largest deviation and mean as uniform steps.
    EXPECT_EQ(MeasureSplineFit(curve, points, 1501, false, otherMean, otherRms), uniformLargest);
    EXPECT_EQ(otherMean, mean);
    const double centripetal = MeasureSplineFit(curve, points, SPLINE_PARAM_CENTRIPETAL, false, mean, rms);
    EXPECT_GT(centripetal, 0.0);
    EXPECT_NE(centripetal, uniformLargest);

    // With no points, the largest deviation, the mean and the rms are all zero.
    EXPECT_EQ(MeasureSplineFit(curve, std::vector<CPoint2D>{}, SPLINE_PARAM_CHORD_LENGTH, false, mean, rms), 0.0);
    EXPECT_EQ(mean, 0.0);
    EXPECT_EQ(rms, 0.0);
}

TEST(BSpline2D, BasisFunctionsSumToOne)
{
    const std::vector<double> parameters{0.0, 0.1, 0.25, 0.3, 0.6, 0.65, 0.9, 1.0};
    for (const std::vector<double>& knots : {InterpolationKnots(parameters), ApproximationKnots(parameters, 5)}) {
        // A knot vector holds ORDER more entries than there are control points.
        const int controls = static_cast<int>(knots.size()) - CBSpline2D::ORDER;
        for (const double t : {0.0, 0.05, 0.25, 0.5, 0.77, 0.999, 1.0}) {
            const auto basis = BasisFunctions(knots, FindKnotSpan(knots, controls, t), t);
            // Four basis values are returned for each parameter, and at every t they must sum to
            // one for both knot vectors.
            EXPECT_NEAR(basis[0] + basis[1] + basis[2] + basis[3], 1.0, 1e-12) << t;
        }
    }
}

TEST(BSpline2D, LeastSquaresFitRunsFromTheFirstToTheLastPoint)
{
    std::vector<CPoint2D> points;
    for (int k = 0; k < 20; ++k)
        points.push_back(CPoint2D(k, (k % 3) * 0.5));
    const std::optional<CBSpline2D> curve = FitBSpline(points, 7);
    ASSERT_TRUE(curve.has_value());
    EXPECT_EQ(curve->GetControlCount(), 7);
    ExpectNear(curve->PointAt(0.0), points.front(), 0.0);
    ExpectNear(curve->PointAt(1.0), points.back(), 1e-12);
    // The fit starts exactly at the first point, and a parameter below 0, here -1, also gives the
    // first point.
    ExpectNear(curve->PointAt(-1.0), points.front(), 0.0);

    // Three control points are refused, and so are 21 for 20 points, while 20 (one per point) is
    // accepted.
    EXPECT_FALSE(FitBSpline(points, 3).has_value());
    EXPECT_FALSE(FitBSpline(points, 21).has_value());
    EXPECT_TRUE(FitBSpline(points, 20).has_value());
}

} // namespace

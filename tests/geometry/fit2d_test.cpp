/*
 * Tests fitting lines, circles and arcs to point lists, the CFitStats accumulator those fits fill,
 * and SmoothPoints. Helpers place points on circles, some with a fixed sine-driven jitter. The
 * checks compare each fit with distances or geometry computed here directly from the points. A
 * refused fit must leave its output exactly as it was, which is checked against untouchedArc. With
 * exactly two points, FitLineToPoints takes them as the segment and leaves the stats alone, while
 * FitArcToPoints fills the stats with each point's distance from the fitted circle.
 */
#include "geometry/arc2d.h"
#include "geometry/fit2d.h"
#include "geometry/fitstats.h"
#include "geometry/line2d.h"

#include "geometry/contourtest.h"
#include "geometry/geometrytest.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using std::numbers::pi;

// Five points evenly spaced on the quarter circle of radius 10 about the origin.
std::vector<CPoint2D> QuarterCircle()
{
    std::vector<CPoint2D> points;
    // Steps of 22.5 degrees from 0 to 90, so k = 0 gives (10, 0) and k = 4 gives (0, 10).
    for (int k = 0; k <= 4; ++k)
        points.push_back(OnCircle(CPoint2D(0, 0), 10.0, 22.5 * k));
    return points;
}

// Points along three quarters of a circle, pushed in and out by up to 0.05 in a fixed
// irregular pattern.
std::vector<CPoint2D> NoisyCircle(const CPoint2D& centre, double radius)
{
    std::vector<CPoint2D> points;
    // The angle steps by 270/39 degrees, so the first point is at 0 and the last at 270; the
    // radius varies by at most 0.05.
    for (int k = 0; k < 40; ++k)
        points.push_back(OnCircle(centre, radius + 0.05 * std::sin(k * 2.3), 270.0 * k / 39.0));
    return points;
}

// Reference arc that refused fits must leave unchanged.
const CArc2D untouchedArc(CPoint2D(1, 2), 3.0, 40.0, 50.0);

void ExpectSameArc(const CArc2D& actual, const CArc2D& expected)
{
    ExpectNear(actual.GetCentre(), expected.GetCentre());
    // Exact equality: a refused fit must not alter the arc even by rounding.
    EXPECT_EQ(actual.GetRadius(), expected.GetRadius());
    EXPECT_EQ(actual.GetStartAngle(), expected.GetStartAngle());
    EXPECT_EQ(actual.GetIncludedAngle(), expected.GetIncludedAngle());
}

TEST(FitStats, AccumulatesDistancesFromTheirSquares)
{
    CFitStats stats;
    EXPECT_EQ(stats.GetMean(), 0.0);
    // The stored distance is the root, 2 for 4; the call returns true only when it sets a new
    // maximum.
    EXPECT_TRUE(stats.AddSquaredDistance(4.0));
    EXPECT_EQ(stats.GetSumDistance(), 2.0);
    EXPECT_EQ(stats.GetSumSquares(), 4.0);
    EXPECT_FALSE(stats.AddSquaredDistance(1.0));
    EXPECT_FALSE(stats.AddSquaredDistance(4.0)); // equal is no new maximum
    EXPECT_TRUE(stats.AddSquaredDistance(9.0));
    EXPECT_EQ(stats.GetMaxDistance(), 3.0);
    EXPECT_EQ(stats.GetCount(), 4);
    // Distances 2, 1, 2 and 3 sum to 8 over four points, a mean of 2.
    EXPECT_DOUBLE_EQ(stats.GetMean(), 2.0);

    // Reset clears the sums, count and maximum and records 12 as the expected count.
    stats.Reset(12);
    EXPECT_EQ(stats.GetCount(), 0);
    EXPECT_EQ(stats.GetExpected(), 12);
    EXPECT_EQ(stats.GetSumDistance(), 0.0);
    EXPECT_EQ(stats.GetSumSquares(), 0.0);
    EXPECT_EQ(stats.GetMaxDistance(), 0.0);
    // 0 does not exceed the cleared maximum of 0, so it is no new maximum.
    EXPECT_FALSE(stats.AddSquaredDistance(0.0));
    EXPECT_EQ(stats.GetMean(), 0.0);
}

TEST(FitLine, NeedsTwoPointsAndTakesTwoAsTheSegment)
{
    CLine2D line(CPoint2D(7, 7), CPoint2D(8, 8));
    const std::vector<CPoint2D> one{{1, 1}};
    // One point cannot fix a line, so the fit fails and the line is kept.
    EXPECT_FALSE(FitLineToPoints(line, one));
    ExpectNear(line.GetStartPoint(), CPoint2D(7, 7));

    CFitStats stats;
    stats.AddSquaredDistance(1.0);
    const std::vector<CPoint2D> two{{1, 2}, {4, 6}};
    EXPECT_TRUE(FitLineToPoints(line, two, &stats));
    ExpectNear(line.GetStartPoint(), CPoint2D(1, 2));
    ExpectNear(line.GetEndPoint(), CPoint2D(4, 6));
    // The two-point path does not touch stats; the count stays at the 1 added above.
    EXPECT_EQ(stats.GetCount(), 1); // left alone
}

TEST(FitLine, CollinearPointsFarFromTheOriginGiveTheirLine)
{
    std::vector<CPoint2D> points;
    // Coordinates near 25000 with steps under 1 check that the fit keeps its precision far from
    // the origin.
    for (int k = 0; k < 100; ++k)
        points.push_back(CPoint2D(25000.0 + 0.7 * k, -18000.0 + 0.3 * k));
    CLine2D line;
    CFitStats stats;
    ASSERT_TRUE(FitLineToPoints(line, points, &stats));
    // The segment ends at the projections of the first and last points, here the points
    // themselves.
    ExpectNear(line.GetStartPoint(), points.front(), 1e-5);
    ExpectNear(line.GetEndPoint(), points.back(), 1e-5);
    EXPECT_EQ(stats.GetCount(), 100);
    EXPECT_EQ(stats.GetExpected(), 100);
    EXPECT_LT(stats.GetMaxDistance(), 1e-5);
}

TEST(FitLine, ScatteredPointsGiveTheLeastSquaresLineAndTheirDistances)
{
    // Pairs of points 0.1 to either side of y = x / 2: that line fits them best.
    const double nx = -0.1 / std::sqrt(5.0);
    // (nx, ny) is the unit normal (-1, 2) / sqrt 5 of y = x / 2, scaled to length 0.1.
    const double ny = 0.2 / std::sqrt(5.0);
    std::vector<CPoint2D> points;
    for (int k = 0; k <= 10; ++k) {
        // Each pair sits 0.1 either side of (k, k / 2), so the offsets cancel and both points
        // project onto the line at that spot.
        points.push_back(CPoint2D(k + nx, k / 2.0 + ny));
        points.push_back(CPoint2D(k - nx, k / 2.0 - ny));
    }
    CLine2D line;
    CFitStats stats;
    ASSERT_TRUE(FitLineToPoints(line, points, &stats));
    ExpectNear(line.GetStartPoint(), CPoint2D(0, 0), 1e-5);
    ExpectNear(line.GetEndPoint(), CPoint2D(10, 5), 1e-5);

    double sum = 0.0, squares = 0.0, largest = 0.0;
    for (const CPoint2D& p : points) {
        const double d = Distance(p, line.GetNearestPoint(p));
        sum += d;
        squares += d * d;
        largest = std::max(largest, d);
    }
    EXPECT_NEAR(largest, 0.1, 1e-5);
    // The stats must match the point-to-segment distances measured here.
    EXPECT_NEAR(stats.GetSumDistance(), sum, 1e-12);
    EXPECT_NEAR(stats.GetSumSquares(), squares, 1e-12);
    EXPECT_NEAR(stats.GetMaxDistance(), largest, 1e-12);
    // Eleven pairs, 22 points.
    EXPECT_EQ(stats.GetCount(), 22);
}

TEST(FitCircle, QuarterCircleGivesItsFullCircle)
{
    CArc2D arc;
    // The result is a whole circle, with start angle 0 and 360 degrees included, though the points
    // cover only a quarter.
    ASSERT_TRUE(FitCircleToPoints(arc, QuarterCircle()));
    ExpectNear(arc.GetCentre(), CPoint2D(0, 0), 1e-9);
    EXPECT_NEAR(arc.GetRadius(), 10.0, 1e-9);
    EXPECT_EQ(arc.GetStartAngle(), 0.0);
    EXPECT_EQ(arc.GetIncludedAngle(), 360.0);
}

TEST(FitCircle, FarFromTheOriginKeepsItsPrecision)
{
    std::vector<CPoint2D> points;
    // Six points over only 50 degrees of a circle of radius 0.5 at (1e5, -2e5).
    for (int k = 0; k < 6; ++k)
        points.push_back(OnCircle(CPoint2D(1e5, -2e5), 0.5, 10.0 * k));
    CArc2D arc;
    ASSERT_TRUE(FitCircleToPoints(arc, points));
    ExpectNear(arc.GetCentre(), CPoint2D(1e5, -2e5), 1e-6);
    EXPECT_NEAR(arc.GetRadius(), 0.5, 1e-8);
}

TEST(FitCircle, RefusesTooFewOrCollinearPoints)
{
    CArc2D arc = untouchedArc;
    const std::vector<CPoint2D> two{{0, 0}, {1, 1}};
    EXPECT_FALSE(FitCircleToPoints(arc, two));
    // All three lie on y = 2x, so no circle passes through them.
    const std::vector<CPoint2D> collinear{{0, 0}, {1, 2}, {3, 6}};
    EXPECT_FALSE(FitCircleToPoints(arc, collinear));
    const std::vector<CPoint2D> coincident{{2, 2}, {2, 2}, {2, 2}, {2, 2}};
    EXPECT_FALSE(FitCircleToPoints(arc, coincident));
    ExpectSameArc(arc, untouchedArc);

    CFitStats stats;
    // FitArcToPoints refuses the same points, while a line fits them.
    EXPECT_FALSE(FitArcToPoints(arc, collinear, stats));
    ExpectSameArc(arc, untouchedArc);
    CLine2D line;
    EXPECT_TRUE(FitLineToPoints(line, collinear));
    ExpectNear(line.GetEndPoint(), CPoint2D(3, 6), 1e-5);
}

TEST(FitArc, QuarterCircleGivesTheArcThroughItsMiddlePoint)
{
    CArc2D arc;
    CFitStats stats;
    ASSERT_TRUE(FitArcToPoints(arc, QuarterCircle(), stats));
    ExpectNear(arc.GetCentre(), CPoint2D(0, 0), 1e-9);
    EXPECT_NEAR(arc.GetRadius(), 10.0, 1e-9);
    ExpectNear(arc.GetStartPoint(), CPoint2D(10, 0), 1e-9);
    ExpectNear(arc.GetEndPoint(), CPoint2D(0, 10), 1e-9);
    // The arc runs counterclockwise from the first point to the last, through the middle one.
    EXPECT_NEAR(arc.GetIncludedAngle(), 90.0, 1e-9);
    EXPECT_EQ(stats.GetCount(), 5);
    EXPECT_EQ(stats.GetExpected(), 5);
    EXPECT_LT(stats.GetMaxDistance(), 1e-9);

    // Taken the other way round the arc runs clockwise.
    std::vector<CPoint2D> reversed = QuarterCircle();
    std::reverse(reversed.begin(), reversed.end());
    ASSERT_TRUE(FitArcToPoints(arc, reversed, stats));
    ExpectNear(arc.GetStartPoint(), CPoint2D(0, 10), 1e-9);
    // A clockwise arc has a negative included angle.
    EXPECT_NEAR(arc.GetIncludedAngle(), -90.0, 1e-9);
}

TEST(FitArc, RunsTheLongWayWhenThePointsDo)
{
    // Three quarters of a circle: the middle point, not the short way between the ends.
    std::vector<CPoint2D> points;
    // 45-degree steps from 0 to 270; the middle point at 135 lies on the long way between the
    // ends, so the arc takes 270 degrees, not 90.
    for (int k = 0; k <= 6; ++k)
        points.push_back(OnCircle(CPoint2D(2, 1), 4.0, 45.0 * k));
    CArc2D arc;
    CFitStats stats;
    ASSERT_TRUE(FitArcToPoints(arc, points, stats));
    EXPECT_NEAR(arc.GetIncludedAngle(), 270.0, 1e-6);
    ExpectNear(arc.GetMidPoint(), OnCircle(CPoint2D(2, 1), 4.0, 135.0), 1e-6);
}

TEST(FitArc, StatisticsAreTheDistancesFromTheFittedCircle)
{
    const CPoint2D centre(3, -2);
    const std::vector<CPoint2D> points = NoisyCircle(centre, 7.0);
    CArc2D circle;
    ASSERT_TRUE(FitCircleToPoints(circle, points));
    ExpectNear(circle.GetCentre(), centre, 0.02);
    EXPECT_NEAR(circle.GetRadius(), 7.0, 0.02);

    double sum = 0.0, squares = 0.0, largest = 0.0;
    for (const CPoint2D& p : points) {
        // Radial distance from the circle: the absolute difference between the distance to the
        // centre and the radius.
        const double d = std::fabs(Distance(p, circle.GetCentre()) - circle.GetRadius());
        sum += d;
        squares += d * d;
        largest = std::max(largest, d);
    }
    CArc2D arc;
    CFitStats stats;
    // These stats match the distances from FitCircleToPoints' circle to 1e-9, so the arc lies on
    // that same circle.
    ASSERT_TRUE(FitArcToPoints(arc, points, stats));
    EXPECT_NEAR(stats.GetSumDistance(), sum, 1e-9);
    EXPECT_NEAR(stats.GetSumSquares(), squares, 1e-9);
    EXPECT_NEAR(stats.GetMaxDistance(), largest, 1e-9);
    EXPECT_EQ(stats.GetCount(), 40);
    EXPECT_NEAR(stats.GetMean(), sum / 40.0, 1e-9);
    // The arc runs from the first point to the last.
    ExpectNear(arc.GetStartPoint(), points.front(), 1e-9);
    ExpectNear(arc.GetEndPoint(), points.back(), 1e-9);
}

TEST(FitCircle, NoNearbyCircleFitsTheNoisyPointsBetter)
{
    const std::vector<CPoint2D> points = NoisyCircle(CPoint2D(3, -2), 7.0);
    CArc2D circle;
    ASSERT_TRUE(FitCircleToPoints(circle, points));
    // Sum of squared radial residuals for the circle moved by dx and dy and grown by dr.
    const auto cost = [&](double dx, double dy, double dr) {
        const CPoint2D c(circle.GetCentre().x + dx, circle.GetCentre().y + dy);
        double sum = 0.0;
        for (const CPoint2D& p : points)
            sum += std::pow(Distance(p, c) - (circle.GetRadius() + dr), 2);
        return sum;
    };
    const double best = cost(0, 0, 0);
    // A nudge of 1e-4 either way in any one parameter must raise the cost, so the fit is a
    // least-squares minimum along each axis.
    for (const double h : {1e-4, -1e-4}) {
        EXPECT_GT(cost(h, 0, 0), best);
        EXPECT_GT(cost(0, h, 0), best);
        EXPECT_GT(cost(0, 0, h), best);
    }
}

TEST(FitArc, RefusesAClosedRun)
{
    std::vector<CPoint2D> points;
    for (int k = 0; k <= 12; ++k)
        points.push_back(OnCircle(CPoint2D(5, 5), 2.0, 30.0 * k));
    // The last point, at 360 degrees, is set to the first, closing the run.
    points.back() = points.front();
    CArc2D arc = untouchedArc;
    CFitStats stats;
    // A run that returns to its start is refused as an arc.
    EXPECT_FALSE(FitArcToPoints(arc, points, stats));
    ExpectSameArc(arc, untouchedArc);
    // The circle itself fits.
    ASSERT_TRUE(FitCircleToPoints(arc, points));
    EXPECT_NEAR(arc.GetRadius(), 2.0, 1e-9);
}

TEST(FitArc, NeedsThreePoints)
{
    CArc2D arc = untouchedArc;
    CFitStats stats;
    const std::vector<CPoint2D> two{{0, 0}, {1, 1}};
    EXPECT_FALSE(FitArcToPoints(arc, two, stats));
    ExpectSameArc(arc, untouchedArc);

    // Three points on a circle give the arc through them.
    const std::vector<CPoint2D> three{{1, 0}, {0, 1}, {-1, 0}};
    ASSERT_TRUE(FitArcToPoints(arc, three, stats));
    ExpectNear(arc.GetCentre(), CPoint2D(0, 0), 1e-9);
    EXPECT_NEAR(arc.GetIncludedAngle(), 180.0, 1e-9);
}

// The sum of squared second differences of the y values: how much a chain zigzags.
double Roughness(const std::vector<CPoint2D>& points)
{
    double sum = 0.0;
    // Each term is y[k+1] - 2y[k] + y[k-1]; alternating offsets of 0.02 add 0.08 to each term in
    // magnitude.
    for (std::size_t k = 1; k + 1 < points.size(); ++k)
        sum += std::pow(points[k + 1].y - 2.0 * points[k].y + points[k - 1].y, 2);
    return sum;
}

TEST(SmoothPoints, SmoothsAwayAZigzagKeepingTheCountAndTheEnds)
{
    std::vector<CPoint2D> sine;
    std::vector<CPoint2D> points;
    for (int k = 0; k < 30; ++k) {
        sine.push_back(CPoint2D(k, std::sin(k / 4.0)));
        // Even points are lifted by 0.02 and odd ones lowered, a zigzag laid on the sine.
        points.push_back(CPoint2D(k, sine.back().y + (k % 2 == 0 ? 0.02 : -0.02)));
    }
    const std::vector<CPoint2D> original = points;
    ASSERT_TRUE(SmoothPoints(points, 0.05));
    ASSERT_EQ(points.size(), original.size());
    ExpectNear(points.front(), original.front(), 1e-9);
    ExpectNear(points.back(), original.back(), 1e-9);
    // Checks the test's premise: the zigzag must outweigh the sine's own bending.
    ASSERT_GT(Roughness(original), 3.0 * Roughness(sine));
    // Smoothing must remove nearly all of the zigzag's roughness.
    EXPECT_LT(Roughness(points), 1.2 * Roughness(sine));
    // Each point keeps its index and stays within 0.1 of its original.
    for (std::size_t k = 0; k < points.size(); ++k)
        EXPECT_LT(Distance(points[k], original[k]), 0.1) << k;
}

TEST(SmoothPoints, LeavesTooShortAChainAlone)
{
    std::vector<CPoint2D> points{{0, 0}, {1, 1}, {2, 0}};
    // Three points are too few to smooth, so the chain is left as it was.
    EXPECT_FALSE(SmoothPoints(points, 0.1));
    ASSERT_EQ(points.size(), 3u);
    ExpectNear(points[1], CPoint2D(1, 1));
    std::vector<CPoint2D> none;
    // An empty chain is refused too.
    EXPECT_FALSE(SmoothPoints(none, 0.1));
}

} // namespace

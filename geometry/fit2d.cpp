/*
 * Fits a line, a circle or an arc to a chain of points, and resamples a chain along a spline. The
 * line fit runs OpenCV's fitLine on offsets from the centroid. The circle fit comes from
 * LeastSquaresCircle, and the arc fit projects the chain's ends and a middle point onto that
 * circle. The line and arc fits can fill a CFitStats with one squared distance per point.
 */
#include "geometry/fit2d.h"

#include "geometry/arc2d.h"
#include "geometry/fitstats.h"
#include "geometry/leastsquares.h"
#include "geometry/line2d.h"
#include "geometry/splinecurve2d.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The geometric circle fit may take this many steps from the algebraic estimate.
constexpr int CIRCLE_FIT_ITERATIONS = 100;

// Divides by the number of points; the caller here passes at least three.
CPoint2D Centroid(std::span<const CPoint2D> points)
{
    CPoint2D sum;
    for (const CPoint2D& p : points)
        sum.Move(p.x, p.y);
    const auto n = static_cast<double>(points.size());
    return CPoint2D(sum.x / n, sum.y / n);
}

// The foot of p on the line through origin along the unit direction.
CPoint2D Project(const CPoint2D& p, const CPoint2D& origin, const CVector3D& direction)
{
    // Moves origin by the length of origin→p along direction; the direction must have unit length,
    // or the foot lands off the line.
    CPoint2D foot = origin;
    foot.Move(ScaleVector(direction, DotProduct(CVector3D(origin, p), direction)));
    return foot;
}

} // namespace

bool FitLineToPoints(CLine2D& line, std::span<const CPoint2D> points, CFitStats* stats)
{
    if (points.size() < 2)
        return false;
    // Two points give the segment exactly, and stats is not touched here.
    if (points.size() == 2) {
        line.SetStartPoint(points.front());
        line.SetEndPoint(points.back());
        return true;
    }
    // OpenCV fits single-precision points: hand it offsets from the centroid, which
    // keep their precision however far the drawing lies from the origin.
    const CPoint2D centre = Centroid(points);
    std::vector<cv::Point2f> offsets;
    offsets.reserve(points.size());
    for (const CPoint2D& p : points)
        offsets.emplace_back(static_cast<float>(p.x - centre.x), static_cast<float>(p.y - centre.y));
    cv::Vec4f fitted;
    // fitted holds the unit direction in elements 0 and 1 and a point on the line in elements 2
    // and 3; that point is still relative to the centroid.
    cv::fitLine(offsets, fitted, cv::DIST_L2, 0.0, 0.01, 0.01);
    const CVector3D direction = UnitVector(CVector3D(fitted[0], fitted[1]));
    // A direction that is not finite means the fit failed, and the line is left as it was.
    if (!std::isfinite(direction.x) || !std::isfinite(direction.y))
        return false;
    const CPoint2D origin(centre.x + fitted[2], centre.y + fitted[3]);

    // The segment runs from the foot of the first point to the foot of the last, so its direction
    // follows the chain's order, whatever sign fitLine chose.
    line.SetStartPoint(Project(points.front(), origin, direction));
    line.SetEndPoint(Project(points.back(), origin, direction));
    if (stats != nullptr) {
        stats->Reset(static_cast<std::int32_t>(points.size()));
        for (const CPoint2D& p : points)
            stats->AddSquaredDistance(DistanceSquared(p, line.GetNearestPoint(p)));
    }
    return true;
}

bool FitCircleToPoints(CArc2D& arc, std::span<const CPoint2D> points)
{
    const std::optional<CircleFitResult> circle = LeastSquaresCircle(points, CIRCLE_FIT_ITERATIONS);
    if (!circle)
        return false;
    arc = CArc2D(circle->centre, circle->radius);
    return true;
}

bool FitArcToPoints(CArc2D& arc, std::span<const CPoint2D> points, CFitStats& stats)
{
    const std::size_t n = points.size();
    // Reset comes before the early returns, so stats is cleared even when the fit fails.
    stats.Reset(static_cast<std::int32_t>(n));
    CArc2D circle;
    if (n < 3 || !FitCircleToPoints(circle, points))
        return false;
    const CPoint2D first = circle.GetNearestPoint(points.front());
    const CPoint2D last = circle.GetNearestPoint(points.back());
    if (first.IsEqual(last))
        return false;

    // The middle point of the arc: the inner point's projection farthest from both ends
    // (the first of equal ones), starting from the second point's.
    const auto score = [&](const CPoint2D& q) { return std::min(DistanceSquared(first, q), DistanceSquared(last, q)); };
    // n is at least 3 here, so points[1] exists. The loop scores only i from 2 to n - 2, and the
    // strict > keeps the first of equal scores. With five points, for example, the projections of
    // points 2 and 3 are compared against that of point 1.
    CPoint2D middle = circle.GetNearestPoint(points[1]);
    double best = score(middle);
    for (std::size_t i = 0; i < n; ++i) {
        const CPoint2D q = circle.GetNearestPoint(points[i]);
        // Every point adds its distance, the two ends included.
        stats.AddSquaredDistance(DistanceSquared(points[i], q));
        if (i >= 2 && i <= n - 2 && score(q) > best) {
            middle = q;
            best = score(q);
        }
    }

    // The three projected points fix which way the arc runs; its ends are then set to the first
    // and last points themselves.
    CArc2D fitted(first, middle, last);
    fitted.SetStartPoint(points.front());
    fitted.SetEndPoint(points.back());
    arc = fitted;
    return true;
}

bool SmoothPoints(std::vector<CPoint2D>& points, double tolerance)
{
    const CSplineCurve2D spline(points, tolerance);
    if (!spline.HasCurve())
        return false;
    const std::size_t n = points.size();
    // The parameter i / (n - 1) runs evenly from 0 to 1; a spline exists only for four or more
    // points, so n - 1 is never 0.
    for (std::size_t i = 0; i < n; ++i)
        points[i] = spline.PointAt(static_cast<double>(i) / static_cast<double>(n - 1));
    return true;
}

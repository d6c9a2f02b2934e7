#include "geometry/shapecontours.h"

#include "foundation/tolerance.h"
#include "geometry/arc2d.h"
#include "geometry/contour2d.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int MIN_ELLIPSE_ARCS = 4;

// Points of the ellipse's first quadrant from (a, 0) to (0, b), f + 1 of them, at which
// the curvature steps evenly between its values at the two ends.
std::vector<CPoint2D> QuadrantPoints(double a, double b, int f)
{
    std::vector<CPoint2D> q(static_cast<std::size_t>(f) + 1);
    q.front() = CPoint2D(a, 0.0);
    q.back() = CPoint2D(0.0, b);
    const double a2 = a * a;
    const double b2 = b * b;
    for (int k = 1; k < f; ++k) {
        const double s = static_cast<double>(k) / f;
        const double curvature = (1.0 - s) * a / b2 + s * b / a2;
        // a^2 sin^2 t + b^2 cos^2 t at the parameter t of that curvature.
        const double g = std::pow(a * b / curvature, 2.0 / 3.0);
        q[static_cast<std::size_t>(k)] =
            CPoint2D(a * std::sqrt(std::fabs((g - a2) / (b2 - a2))), b * std::sqrt(std::fabs((g - b2) / (a2 - b2))));
    }
    return q;
}

// The quadrant points mirrored round the whole ellipse, counter-clockwise from (a, 0).
std::vector<CPoint2D> EllipsePoints(const std::vector<CPoint2D>& q)
{
    const std::size_t f = q.size() - 1;
    std::vector<CPoint2D> points(q.begin(), q.end());
    for (std::size_t k = 1; k <= f; ++k)
        points.emplace_back(-q[f - k].x, q[f - k].y);
    for (std::size_t k = 1; k <= f; ++k)
        points.emplace_back(-q[k].x, -q[k].y);
    for (std::size_t k = 1; k < f; ++k)
        points.emplace_back(q[f - k].x, -q[f - k].y);
    return points;
}

} // namespace

CContour2D& MakeCircleContour(CContour2D& contour, double radius)
{
    for (const double start : {45.0, 135.0, 225.0, 315.0})
        contour.Add(std::make_unique<CArc2D>(CPoint2D(), radius, start, 90.0));
    contour.RecalcExtents();
    contour.ComputeArea();
    return contour;
}

std::unique_ptr<CContour2D> MakeEllipseContour(int n, double A, double B)
{
    auto contour = std::make_unique<CContour2D>();
    if (!(A > 0.0) || !(B > 0.0))
        return contour;
    if (IsEqual(A, B)) {
        MakeCircleContour(*contour, A / 2.0);
        return contour;
    }
    n = std::max(n, MIN_ELLIPSE_ARCS);
    n += n % 2;
    const std::vector<CPoint2D> points = EllipsePoints(QuadrantPoints(A / 2.0, B / 2.0, n / 2));
    const std::size_t count = points.size();
    for (std::size_t k = 0; k < count; k += 2)
        contour->Add(std::make_unique<CArc2D>(points[(k + count - 1) % count], points[k], points[k + 1]));
    contour->RecalcExtents();
    contour->ComputeArea();
    return contour;
}

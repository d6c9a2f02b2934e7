#pragma once

#include "geometry/bspline2d.h"
#include "geometry/point2d.h"

#include <optional>
#include <span>

// The least-squares solvers of the kernel. They live in one source file on Eigen, whose
// solvers compile slowly.

struct CircleFitResult {
    CPoint2D centre;
    double radius = 0.0;
};

// The circle that minimises the sum of squared distances of the points from it: the
// algebraic estimate, refined by at most maxIterations steps of the geometric fit.
// Nothing for fewer than three points or points that lie on one line.
std::optional<CircleFitResult> LeastSquaresCircle(std::span<const CPoint2D> points, int maxIterations);

// The cubic B-spline of controlCount control points over the chord-length parameters of
// the points: through every point when controlCount equals their number; otherwise from
// the first to the last point, nearest to the others in the least-squares sense.
// Nothing when the fit cannot be made: fewer than ORDER control points, more control
// points than points, a chain without length, or points that do not determine the curve.
std::optional<CBSpline2D> FitBSpline(std::span<const CPoint2D> points, int controlCount);

#pragma once

#include "geometry/point2d.h"

#include <array>
#include <span>
#include <vector>

// An open (clamped) cubic B-spline of the plane: it starts on its first control point at
// parameter 0 and ends on its last at parameter 1.
class CBSpline2D {
public:
    static constexpr int ORDER = 4;
    static constexpr int DEGREE = ORDER - 1;

    // knots holds control count + ORDER values, ORDER zeros first and ORDER ones last.
    CBSpline2D(std::vector<double> knots, std::vector<CPoint2D> controls);

    int GetControlCount() const { return static_cast<int>(m_controls.size()); }
    const std::vector<CPoint2D>& GetControlPoints() const { return m_controls; }
    const std::vector<double>& GetKnots() const { return m_knots; }
    // The curve point at t, taken into [0, 1].
    CPoint2D PointAt(double t) const;

private:
    std::vector<double> m_knots;
    std::vector<CPoint2D> m_controls;
};

// The index of the knot span [knots[i], knots[i + 1]) that holds t, for a clamped knot
// vector of controlCount control points; t = 1 falls into the last span.
int FindKnotSpan(std::span<const double> knots, int controlCount, double t);
// The four basis functions that are not zero on that span, at t; control point
// span - DEGREE + k carries values[k].
std::array<double, CBSpline2D::ORDER> BasisFunctions(std::span<const double> knots, int span, double t);

// Knots for a curve through the points at the given parameters: interior knots are
// averages of three consecutive parameters, so that every span holds data.
std::vector<double> InterpolationKnots(std::span<const double> parameters);
// Knots for a least-squares curve of controlCount control points, fewer than the
// parameters: interior knots spread evenly over the data, so that every span holds at
// least one parameter.
std::vector<double> ApproximationKnots(std::span<const double> parameters, int controlCount);

// The parameters in [0, 1] of a chain of points by the running sum of the distances
// between consecutive points, each raised to the power (1 chord length, 0.5 centripetal);
// empty for fewer than two points or a chain without length.
std::vector<double> ChordParameters(std::span<const CPoint2D> points, double power = 1.0);

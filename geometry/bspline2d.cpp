/*
 * Evaluates a clamped cubic B-spline: FindKnotSpan picks the span holding t, and BasisFunctions
 * weights the four controls on it. The other functions build inputs for a fit: ChordParameters
 * places points in [0, 1], and InterpolationKnots or ApproximationKnots fill the interior of the
 * clamped knot vector that ClampedKnots lays out.
 */
#include "geometry/bspline2d.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A clamped knot vector of controlCount control points with zeros and ones at its ends;
// the interior knots are left for the caller.
std::vector<double> ClampedKnots(int controlCount)
{
    // For example, 6 controls give 10 knots: indices 0 to 3 are 0, 6 to 9 are 1, and 4 and 5 are
    // left for the caller.
    std::vector<double> knots(static_cast<std::size_t>(controlCount + CBSpline2D::ORDER), 0.0);
    std::fill(knots.end() - CBSpline2D::ORDER, knots.end(), 1.0);
    return knots;
}

} // namespace

CBSpline2D::CBSpline2D(std::vector<double> knots, std::vector<CPoint2D> controls)
    : m_knots(std::move(knots)), m_controls(std::move(controls))
{
}

CPoint2D CBSpline2D::PointAt(double t) const
{
    t = std::clamp(t, 0.0, 1.0);
    const int span = FindKnotSpan(m_knots, GetControlCount(), t);
    const auto basis = BasisFunctions(m_knots, span, t);
    CPoint2D p;
    for (int k = 0; k < ORDER; ++k) {
        // Span s weights controls s - 3 to s.
        const CPoint2D& control = m_controls[static_cast<std::size_t>(span - DEGREE + k)];
        p.x += basis[static_cast<std::size_t>(k)] * control.x;
        p.y += basis[static_cast<std::size_t>(k)] * control.y;
    }
    return p;
}

int FindKnotSpan(std::span<const double> knots, int controlCount, double t)
{
    const int last = controlCount - 1;
    // Here knots[last + 1] is the first trailing 1. Any t there or beyond uses the last span
    // rather than the empty one after it.
    if (t >= knots[static_cast<std::size_t>(last + 1)])
        return last;
    // The last span whose first knot does not exceed t.
    const auto first = knots.begin() + CBSpline2D::DEGREE;
    const auto beyond = knots.begin() + last + 1;
    // For example, with knots 0,0,0,0,0.5,1,1,1,1 and 5 controls: t = 0.3 finds 0.5 at index 4 and
    // gives span 3, while t = 0.7 gives span 4.
    return static_cast<int>(std::upper_bound(first, beyond, t) - knots.begin()) - 1;
}

std::array<double, CBSpline2D::ORDER> BasisFunctions(std::span<const double> knots, int span, double t)
{
    // The triangular scheme of Cox and de Boor, one degree at a time.
    constexpr int p = CBSpline2D::DEGREE;
    // Only values[0] starts at 1; each pass of j raises the degree by one.
    std::array<double, CBSpline2D::ORDER> values{1.0};
    std::array<double, CBSpline2D::ORDER> left{};
    std::array<double, CBSpline2D::ORDER> right{};
    const auto knot = [&](int i) { return knots[static_cast<std::size_t>(i)]; };
    for (int j = 1; j <= p; ++j) {
        left[j] = t - knot(span + 1 - j);
        right[j] = knot(span + j) - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            const double temp = values[r] / (right[r + 1] + left[j - r]);
            values[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        values[j] = saved;
    }
    return values;
}

std::vector<double> InterpolationKnots(std::span<const double> parameters)
{
    const int count = static_cast<int>(parameters.size());
    std::vector<double> knots = ClampedKnots(count);
    // For example, 5 parameters 0, 0.25, 0.5, 0.75 and 1 give one interior knot, knots[4] = (0.25
    // + 0.5 + 0.75) / 3 = 0.5.
    for (int j = 1; j < count - CBSpline2D::DEGREE; ++j) {
        const auto from = parameters.begin() + j;
        knots[static_cast<std::size_t>(j + CBSpline2D::DEGREE)] =
            (from[0] + from[1] + from[2]) / CBSpline2D::DEGREE;
    }
    return knots;
}

std::vector<double> ApproximationKnots(std::span<const double> parameters, int controlCount)
{
    std::vector<double> knots = ClampedKnots(controlCount);
    // For example, 10 parameters and 6 controls give a step of 3.33. j = 1 then blends
    // parameters[2] and parameters[3] with alpha 0.33, and j = 2 uses index 6.
    const double step = static_cast<double>(parameters.size()) / (controlCount - CBSpline2D::DEGREE);
    for (int j = 1; j < controlCount - CBSpline2D::DEGREE; ++j) {
        const double position = j * step;
        const auto i = static_cast<std::size_t>(position);
        const double alpha = position - static_cast<double>(i);
        knots[static_cast<std::size_t>(j + CBSpline2D::DEGREE)] =
            (1.0 - alpha) * parameters[i - 1] + alpha * parameters[i];
    }
    return knots;
}

std::vector<double> ChordParameters(std::span<const CPoint2D> points, double power)
{
    if (points.size() < 2)
        return {};
    std::vector<double> parameters{0.0};
    for (std::size_t k = 1; k < points.size(); ++k)
        parameters.push_back(parameters.back() + std::pow(Distance(points[k - 1], points[k]), power));
    const double total = parameters.back();
    // A chain of coincident points has no length to divide by.
    if (total == 0.0)
        return {};
    for (double& u : parameters)
        u /= total;
    // Setting the last value to exactly 1 keeps rounding from leaving it a hair off.
    parameters.back() = 1.0;
    return parameters;
}

#include "geometry/contour2d.h"

#include "geometry/fit2d.h"

#include <algorithm>
#include <cmath>

namespace {

// Smoothing resamples the chain at this multiple of the tolerance.
constexpr double SMOOTHING_STEP_FACTOR = 100.0;
// Resampling counts the whole steps that fit the length, at least the first number and
// at most the second whatever step is asked for, and divides the length into one
// interval more, so the spacing stays below the step.
constexpr double MIN_SAMPLE_STEPS = 5.0;
constexpr double MAX_SAMPLE_STEPS = 100000.0;

} // namespace

bool CContour2D::Smooth(double tolerance)
{
    if (FitToLine(tolerance) || FitToArc(tolerance))
        return true;
    const CPoint2D start = GetFirst()->GetStartPoint();
    const CPoint2D end = GetLast()->GetEndPoint();
    std::vector<CPoint2D> points;
    if (Resample(points, SMOOTHING_STEP_FACTOR * tolerance) < 2)
        return true;
    SmoothPoints(points, tolerance);
    points.front() = start;
    points.back() = end;
    CContour2D chain(points, IsClosed());
    if (chain.GetCount() == 0)
        return true;
    m_segments = chain.RemoveAll();
    RecalcExtents();
    return true;
}

int CContour2D::Resample(std::vector<CPoint2D>& points, double step) const
{
    points.clear();
    const double length = GetLength();
    // Not "step <= 0": a step that is not a number is refused as well.
    if (m_segments.empty() || !(step > 0.0) || !(length > 0.0))
        return 0;
    const double steps = std::clamp(std::floor(length / step), MIN_SAMPLE_STEPS, MAX_SAMPLE_STEPS);
    const double spacing = length / (steps + 1.0);

    points.push_back(GetFirst()->GetStartPoint());
    // The distance covered since the last sample.
    double carry = 0.0;
    for (const auto& segment : m_segments) {
        const double f = segment->GetLength();
        double s = spacing - carry;
        for (; s < f; s += spacing)
            points.push_back(segment->PointAt(s / f));
        carry = f - s + spacing;
    }
    if (carry / spacing > 0.5)
        points.push_back(GetLast()->GetEndPoint());
    return static_cast<int>(points.size());
}

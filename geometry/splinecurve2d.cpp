/*
 * Fits a cubic B-spline to a chain of points in one of two ways and samples it into a contour. The
 * interpolating way fits as many control points as its padded point list has entries. The
 * approximating way lets SearchControlCount bisect the control count through a closure that keeps
 * every fitted curve, and ChooseSplineTrial picks the one to keep. MeasureSplineFit scores a curve
 * by each point's distance from the curve at that point's parameter. The contour is built lazily
 * and cleared by Fit together with the curve.
 */
#include "geometry/splinecurve2d.h"

#include "foundation/tolerance.h"
#include "geometry/contour2d.h"
#include "geometry/leastsquares.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The sampling step of the contour for a curve of that many control points.
double SamplingStep(int controlCount)
{
    // Example: 30 control points give 0.0075 * 0.75 = 0.005625, and 40 give 0.0075 * 0.75 * 0.75,
    // about 0.0042.
    if (controlCount <= 18)
        return 0.01;
    double step = 0.0075;
    if (controlCount > 27)
        step *= 0.75;
    if (controlCount > 36)
        step *= 0.75;
    return step;
}

// The point list of the interpolating fit: the points, with one more point a tenth into
// the first span and one nine tenths into the last, which keep the ends from swinging.
std::vector<CPoint2D> InterpolationList(const std::vector<CPoint2D>& p)
{
    const std::size_t n = p.size();
    const auto between = [](const CPoint2D& a, const CPoint2D& b, double f) {
        return CPoint2D(a.x + f * (b.x - a.x), a.y + f * (b.y - a.y));
    };
    // Needs at least 2 points. With exactly 2 the insert adds nothing and the list holds 4 points:
    // p0, the point 0.1 along, the point 0.9 along, and p1.
    std::vector<CPoint2D> list{p[0], between(p[0], p[1], 0.1)};
    list.insert(list.end(), p.begin() + 1, p.end() - 1);
    list.push_back(between(p[n - 2], p[n - 1], 0.9));
    list.push_back(p[n - 1]);
    return list;
}

// Parameter j is j / (count - 1). With a count of 1 the loop does not run and the single parameter
// is 0, so there is no division by zero.
std::vector<double> UniformParameters(std::size_t count)
{
    std::vector<double> parameters(count, 0.0);
    for (std::size_t j = 1; j < count; ++j)
        parameters[j] = static_cast<double>(j) / static_cast<double>(count - 1);
    return parameters;
}

std::vector<double> MeasureParameters(std::span<const CPoint2D> points, int code, bool uniform)
{
    std::vector<double> parameters;
    if (!uniform && code == SPLINE_PARAM_CHORD_LENGTH)
        parameters = ChordParameters(points);
    else if (!uniform && code == SPLINE_PARAM_CENTRIPETAL)
        parameters = ChordParameters(points, 0.5);
    // A chain without length has no chord parameters.
    return parameters.empty() ? UniformParameters(points.size()) : parameters;
}

} // namespace

CSplineCurve2D::CSplineCurve2D(std::span<const CPoint2D> points)
    : m_points(points.begin(), points.end()), m_kind(SPLINE_INTERPOLATING), m_tolerance(0.0)
{
    Fit();
}

CSplineCurve2D::CSplineCurve2D(std::span<const CPoint2D> points, double tolerance)
    : m_points(points.begin(), points.end()), m_kind(SPLINE_APPROXIMATING), m_tolerance(std::max(tolerance, EPSILON))
{
    Fit();
}

CSplineCurve2D::~CSplineCurve2D() = default;

bool CSplineCurve2D::Fit()
{
    // Both caches are cleared first, so a failed fit leaves neither a curve nor a stale contour.
    m_contour.reset();
    m_curve.reset();
    if (m_kind == SPLINE_INTERPOLATING)
        FitInterpolating();
    else
        FitApproximating();
    return HasCurve();
}

void CSplineCurve2D::FitInterpolating()
{
    // Reset so that a fit that makes no curve leaves 0 here.
    m_tolerance = 0.0;
    // A point given twice in a row (a double click) asks for nothing more, but would
    // give two equal parameters that no curve can interpolate.
    std::vector<CPoint2D> distinct;
    std::unique_copy(m_points.begin(), m_points.end(), std::back_inserter(distinct), IsSamePoint);
    if (distinct.size() < 2)
        return;
    const std::vector<CPoint2D> list = InterpolationList(distinct);
    // The control count equals the number of list entries, padding points included.
    m_curve = FitBSpline(list, static_cast<int>(list.size()));
    if (m_curve) {
        double mean = 0.0;
        double rms = 0.0;
        // The largest distance, measured with chord-length parameters over the padded list,
        // becomes the tolerance. The mean and rms are dropped.
        m_tolerance = MeasureSplineFit(*m_curve, list, SPLINE_PARAM_CHORD_LENGTH, false, mean, rms);
    }
}

void CSplineCurve2D::FitApproximating()
{
    // Index k holds the curve of trial k, or nothing when that fit failed. This holds because fit
    // pushes exactly once per call, in the order SearchControlCount makes its trials.
    std::vector<std::optional<CBSpline2D>> curves;
    const auto fit = [&](int controlCount) -> std::optional<double> {
        curves.push_back(FitBSpline(m_points, controlCount));
        if (!curves.back())
            return std::nullopt;
        double mean = 0.0;
        double rms = 0.0;
        MeasureSplineFit(*curves.back(), m_points, SPLINE_PARAM_CHORD_LENGTH, false, mean, rms);
        return mean;
    };
    const std::vector<SplineTrial> trials = SearchControlCount(static_cast<int>(m_points.size()), m_tolerance, fit);
    const int chosen = ChooseSplineTrial(trials);
    if (chosen < 0)
        return;
    m_curve = std::move(curves[static_cast<std::size_t>(chosen)]);
    // ChooseSplineTrial only picks trials that have a mean, so this dereference holds.
    m_tolerance = *trials[static_cast<std::size_t>(chosen)].mean;
}

CPoint2D CSplineCurve2D::PointAt(double t) const { return m_curve ? m_curve->PointAt(t) : CPoint2D(); }

void CSplineCurve2D::BuildContour() const
{
    m_contour.reset();
    std::vector<CPoint2D> samples;
    if (m_curve) {
        const double step = SamplingStep(m_curve->GetControlCount());
        // Stops before any sample within half a step of 1, so the end is added once. With a step
        // of 0.01, i runs from 0 to 99, and t = 1 follows.
        for (int i = 0; i * step < 1.0 - step / 2.0; ++i)
            samples.push_back(PointAt(i * step));
        samples.push_back(PointAt(1.0));
    }
    // Without a curve the contour is built from no samples.
    m_contour = std::make_unique<CContour2D>(samples, false);
}

const CContour2D& CSplineCurve2D::GetContour() const
{
    if (!m_contour)
        BuildContour();
    return *m_contour;
}

double MeasureSplineFit(const CBSpline2D& curve, std::span<const CPoint2D> points, int code, bool uniform,
                        double& mean, double& rms)
{
    mean = 0.0;
    rms = 0.0;
    // Guards the division by the point count below.
    if (points.empty())
        return 0.0;
    const std::vector<double> parameters = MeasureParameters(points, code, uniform);
    double sum = 0.0;
    double sumSquares = 0.0;
    double largest = 0.0;
    for (std::size_t j = 0; j < points.size(); ++j) {
        const double d = Distance(curve.PointAt(parameters[j]), points[j]);
        sum += d;
        sumSquares += d * d;
        largest = std::max(largest, d);
    }
    const auto count = static_cast<double>(points.size());
    mean = sum / count;
    rms = std::sqrt(sumSquares / count);
    return largest;
}

std::vector<SplineTrial> SearchControlCount(int pointCount, double tolerance,
                                            const std::function<std::optional<double>(int)>& fit)
{
    // Example with fewest = 4 and 20 points: upper is 12 and the first m is 16 * 5 / 14 = 5. A
    // pass sets upper to 5 and ends the search. A miss sets lower to 5 and tries m = 8.
    constexpr int fewest = CBSpline2D::ORDER;
    int upper = std::max(fewest, 3 * pointCount / 5);
    int lower = fewest;
    int m = std::max(fewest, (upper + fewest) * 5 / 14);
    std::vector<SplineTrial> trials;
    for (;;) {
        SplineTrial trial{m, fit(m), false};
        if (trial.mean) {
            trial.passed = *trial.mean <= tolerance;
            if (trial.passed)
                upper = m; // fewer control points may do
            else
                lower = m;
        } else {
            // A failed fit lowers upper by 2, halves lower, and relaxes the tolerance by half for
            // later trials. Earlier trials keep the verdict they got against the stricter value.
            upper -= 2;
            lower = std::max(fewest, lower / 2);
            tolerance *= 1.5;
        }
        trials.push_back(trial);
        // The search ends once the bounds are within 3 of each other.
        if (upper - lower < 4)
            return trials;
        m = (upper + lower) / 2;
    }
}

int ChooseSplineTrial(std::span<const SplineTrial> trials)
{
    // The last passing trial wins. Each new m lies below the upper bound, and a pass sets that
    // bound to its own count, so later passes have fewer control points.
    int chosen = -1;
    for (int k = 0; k < static_cast<int>(trials.size()); ++k) {
        const SplineTrial& trial = trials[static_cast<std::size_t>(k)];
        if (trial.passed)
            chosen = k;
    }
    if (chosen >= 0)
        return chosen;
    // Fallback to the smallest mean among the fitted trials. On ties the earlier trial is kept.
    for (int k = 0; k < static_cast<int>(trials.size()); ++k) {
        const SplineTrial& trial = trials[static_cast<std::size_t>(k)];
        if (trial.mean && (chosen < 0 || *trial.mean < *trials[static_cast<std::size_t>(chosen)].mean))
            chosen = k;
    }
    return chosen;
}

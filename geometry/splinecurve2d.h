#pragma once

#include "geometry/bspline2d.h"
#include "geometry/point2d.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class CContour2D;

// Kinds of spline curve.
inline constexpr int SPLINE_APPROXIMATING = 1; // near the points within a mean deviation
inline constexpr int SPLINE_INTERPOLATING = 2; // through every point

// Parameterisations that MeasureSplineFit knows; any other code means uniform parameters.
inline constexpr int SPLINE_PARAM_CENTRIPETAL = 1502;
inline constexpr int SPLINE_PARAM_CHORD_LENGTH = 1503;

// A smooth curve made from a chain of points: a cubic B-spline whose parameter runs from
// 0 at the first point to 1 at the last. When no fit can be made (fewer than two points
// for the interpolating kind, fewer than four for the approximating kind, or a chain
// without length) the spline holds no curve: PointAt answers the origin and the contour
// is empty.
class CSplineCurve2D {
public:
    // The interpolating spline through the points; a point repeated in a row counts once.
    explicit CSplineCurve2D(std::span<const CPoint2D> points);
    // The approximating spline with as few control points as keep the mean deviation
    // within the tolerance (at least EPSILON).
    CSplineCurve2D(std::span<const CPoint2D> points, double tolerance);
    ~CSplineCurve2D();

    CSplineCurve2D(const CSplineCurve2D&) = delete;
    CSplineCurve2D& operator=(const CSplineCurve2D&) = delete;

    // Fits the curve again by the kind; answers whether there is a curve.
    bool Fit();

    int GetKind() const { return m_kind; }
    const std::vector<CPoint2D>& GetPoints() const { return m_points; }
    // Approximating: the mean deviation reached (the requested one until a curve is
    // made). Interpolating: the largest deviation of the fitted points, 0 without a curve.
    double GetTolerance() const { return m_tolerance; }
    bool HasCurve() const { return m_curve.has_value(); }
    // Null without a curve.
    const CBSpline2D* GetCurve() const { return m_curve ? &*m_curve : nullptr; }

    // t in [0, 1].
    CPoint2D PointAt(double t) const;
    // Samples the curve into a new open chain of lines: at steps of 0.01 of the
    // parameter, finer for curves of more than 18 control points.
    void BuildContour() const;
    // The sampled chain, built on first use.
    const CContour2D& GetContour() const;

private:
    void FitInterpolating();
    void FitApproximating();

    std::vector<CPoint2D> m_points;
    int m_kind;
    double m_tolerance;
    mutable std::unique_ptr<CContour2D> m_contour;
    std::optional<CBSpline2D> m_curve;
};

// The distances of the points from the curve at their parameters (uniform when the flag
// is set or for an unknown code): answers the largest, and sets the mean and the
// root-mean-square distance. 0 for all three without points.
double MeasureSplineFit(const CBSpline2D& curve, std::span<const CPoint2D> points, int code, bool uniform,
                        double& mean, double& rms);

// One step of the search for the number of control points of an approximating spline.
struct SplineTrial {
    int controlCount = 0;
    std::optional<double> mean; // nothing when no curve could be fitted
    bool passed = false;        // the mean was within the tolerance of that moment
};

// Bisects the number of control points between 4 and 3/5 of the point count: fit(m)
// fits m control points and answers the mean deviation, or nothing when it cannot. A
// passing trial lowers the upper bound, a missing one raises the lower; a failed fit
// narrows both and relaxes the tolerance by half. Answers the trials in order.
std::vector<SplineTrial> SearchControlCount(int pointCount, double tolerance,
                                            const std::function<std::optional<double>(int)>& fit);
// The trial whose curve to keep: the last that passed (the fewest control points within
// the tolerance), else the fitted one of the smallest mean; -1 when none was fitted.
int ChooseSplineTrial(std::span<const SplineTrial> trials);

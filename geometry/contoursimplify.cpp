/*
 * Fits lines and arcs to a contour. SimplifyRuns grows runs of consecutive segments for as long as
 * FitSegmentRun still fits them with one curve, then joins the fitted curves end to end. FitToLine
 * and FitToArc instead fit the chain's vertices, including arc middles, with FitLineToPoints or
 * FitArcToPoints. When the fit passes, ReplaceBy swaps the whole chain for that one curve.
 */
#include "geometry/contour2d.h"

#include "geometry/arc2d.h"
#include "geometry/fit2d.h"
#include "geometry/fitstats.h"
#include "geometry/line2d.h"
#include "geometry/segmentrun.h"

#include <vector>

namespace {

// Fewer corners than this do not tell an arc from a polyline.
constexpr std::size_t MIN_ARC_VERTICES = 5;
// A fit by the mean distance needs more points than this.
constexpr int MIN_MEAN_FIT_SAMPLES = 9;

} // namespace

void CContour2D::Simplify(double tolerance) { SimplifyRuns(tolerance); }

void CContour2D::SimplifyRuns(double tolerance)
{
    if (m_segments.empty())
        return;
    const std::size_t n = m_segments.size();
    std::vector<const CCurve2D*> run;
    CurveArray result;
    std::unique_ptr<CCurve2D> fitted;
    std::size_t i = 0;
    // i advances only while the run still fits; a failed fit leaves i in place, so that same
    // segment starts the next run.
    while (i < n) {
        run.push_back(m_segments[i].get());
        int count = 0;
        double deviation = 0.0;
        if (auto longer = FitSegmentRun(run, tolerance, count, deviation)) {
            fitted = std::move(longer);
            // Once the last segment has joined a fitting run, no later failure will flush it, so
            // it is stored here.
            if (++i == n)
                result.push_back(std::move(fitted));
        } else {
            // The run up to the segment before i fitted (a single segment always
            // does); segment i starts the next run.
            result.push_back(std::move(fitted));
            run.clear();
        }
    }
    m_segments.clear();
    for (auto& segment : result)
        AddJoined(std::move(segment));
    RecalcExtents();
    ComputeArea();
}

bool CContour2D::FitToLine(double tolerance)
{
    // Closed chains and chains containing arcs are refused.
    if (IsClosed() || HasArcs())
        return false;
    if (GetCount() == 1)
        return true;
    std::vector<CPoint2D> points;
    GetVertices(points);
    CLine2D line;
    CFitStats stats;
    // Writing !(max < tolerance) also rejects a distance that is not a number.
    if (!FitLineToPoints(line, points, &stats) || !(stats.GetMaxDistance() < tolerance))
        return false;
    ReplaceBy(line.Clone());
    return true;
}

bool CContour2D::FitToArc(double tolerance)
{
    std::vector<CPoint2D> points;
    // GetVertices also counts arc middles; 4 points or fewer answer true with the chain unchanged.
    if (GetCount() == 1 || GetVertices(points) < static_cast<int>(MIN_ARC_VERTICES))
        return true;
    CArc2D arc;
    CFitStats stats;
    if (!FitArcToPoints(arc, points, stats))
        return false;
    // Example: with 9 points and a mean below the tolerance the arc is accepted even if one point
    // lies farther away than the tolerance.
    const bool fits = stats.GetMaxDistance() < tolerance ||
                      (stats.GetMean() < tolerance && stats.GetCount() >= MIN_MEAN_FIT_SAMPLES);
    if (!fits)
        return false;
    // A closed chain becomes the full circle given by the fit's centre and radius.
    ReplaceBy(IsClosed() ? std::make_unique<CArc2D>(arc.GetCentre(), arc.GetRadius()) : arc.Clone());
    return true;
}

void CContour2D::ReplaceBy(std::unique_ptr<CCurve2D> segment)
{
    m_segments.clear();
    Add(std::move(segment));
    RecalcExtents();
}

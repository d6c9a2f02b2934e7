/*
 * Replaces a run of consecutive segments by one line or one arc. RunPoints samples the run, and
 * the line from the first sample to the last is tried first. An arc is fitted only when that line
 * misses and there are enough samples. MeanDistance scores the line, while the arc's score comes
 * from the fit statistics.
 */
#include "geometry/segmentrun.h"

#include "geometry/arc2d.h"
#include "geometry/fit2d.h"
#include "geometry/fitstats.h"
#include "geometry/line2d.h"

#include <vector>

namespace {

// An arc is tried only through at least this many points.
constexpr std::size_t MIN_ARC_POINTS = 4;

// The samples are the first segment's start, then each segment's end, with an arc's point at
// parameter 0.5 before its end. For example, two lines give 3 points, and a line followed by an
// arc gives 4. front() needs a non-empty span.
std::vector<CPoint2D> RunPoints(std::span<const CCurve2D* const> segments)
{
    std::vector<CPoint2D> points{segments.front()->GetStartPoint()};
    for (const CCurve2D* segment : segments) {
        if (segment->GetKind() == CURVE_ARC)
            points.push_back(segment->PointAt(0.5));
        points.push_back(segment->GetEndPoint());
    }
    return points;
}

double MeanDistance(const CCurve2D& segment, const std::vector<CPoint2D>& points)
{
    double sum = 0.0;
    for (const CPoint2D& p : points)
        sum += Distance(p, segment.GetNearestPoint(p));
    return sum / static_cast<double>(points.size());
}

} // namespace

std::unique_ptr<CCurve2D> FitSegmentRun(std::span<const CCurve2D* const> segments, double tolerance, int& count,
                                        double& deviation)
{
    count = 0;
    deviation = 0.0;
    if (segments.empty())
        return nullptr;
    if (segments.size() == 1) {
        count = 1;
        return segments.front()->Clone();
    }

    const std::vector<CPoint2D> points = RunPoints(segments);
    auto line = std::make_unique<CLine2D>(points.front(), points.back());
    deviation = MeanDistance(*line, points);
    if (deviation < tolerance) {
        count = 1;
        return line;
    }
    // A run of exactly two lines gives only 3 points, so it never tries an arc.
    if (points.size() < MIN_ARC_POINTS)
        return nullptr;
    auto arc = std::make_unique<CArc2D>();
    CFitStats stats;
    // The negated comparison also turns away a mean that is NaN.
    if (!FitArcToPoints(*arc, points, stats) || !(stats.GetMean() < tolerance))
        return nullptr;
    count = 1;
    deviation = stats.GetMean();
    return arc;
}

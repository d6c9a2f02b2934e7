/*
 * Extends one end of a contour onto a boundary contour. The end nearer the pick is chosen, and
 * every extended crossing of its segment with the boundary segments is gathered. Crossings that
 * lie on the boundary and beyond the end are kept, and the nearest one wins. A line end is moved
 * onto that point in place. An arc is left unchanged and gets a new line in out, along its tangent
 * if asked, found by the same gather-and-choose steps. The contour's extents are renewed only
 * after a success.
 */
#include "geometry/extendtoboundary.h"

#include "foundation/tolerance.h"
#include "geometry/arc2d.h"
#include "geometry/contour2d.h"
#include "geometry/extendedintersect.h"
#include "geometry/line2d.h"

namespace {

// An extended crossing can lie on a boundary segment's infinite line or full circle outside the
// segment itself; this keeps only points that some boundary segment actually holds.
bool IsOnBoundary(const CContour2D& boundary, const CPoint2D& p)
{
    for (int i = 0; i < boundary.GetCount(); ++i) {
        if (boundary.GetAt(i)->IsPointOn(p))
            return true;
    }
    return false;
}

} // namespace

CPoint2D SegmentEnd::GetPoint() const { return atStart ? segment->GetStartPoint() : segment->GetEndPoint(); }

SegmentEnd PickEndSegment(const CContour2D& contour, const CPoint2D& pick)
{
    if (contour.GetCount() == 0)
        return {};
    // With a single segment, first and last are the same segment, so the choice is between its own
    // two ends.
    const bool startNearer = IsLess(DistanceSquared(contour.GetFirst()->GetStartPoint(), pick),
                                    DistanceSquared(pick, contour.GetLast()->GetEndPoint()));
    return startNearer ? SegmentEnd{contour.GetFirst(), true} : SegmentEnd{contour.GetLast(), false};
}

int CollectBoundaryHits(const CCurve2D& segment, const CContour2D& boundary, std::vector<CPoint2D>& hits)
{
    int total = 0;
    for (int i = 0; i < boundary.GetCount(); ++i) {
        IntersectionPoints points;
        int count = 0;
        IntersectExtended(segment, *boundary.GetAt(i), points, count);
        hits.insert(hits.end(), points.begin(), points.begin() + count);
        total += count;
    }
    return total;
}

bool ChooseNearestHit(std::span<const CPoint2D> hits, const CContour2D& boundary, const CPoint2D& from,
                      const AheadTest& ahead, CPoint2D& chosen)
{
    bool found = false;
    double nearest = 0.0;
    for (const CPoint2D& hit : hits) {
        if (!ahead(hit) || !IsOnBoundary(boundary, hit))
            continue;
        const double distance = DistanceSquared(from, hit);
        // The found flag takes the first candidate, so nearest needs no sentinel value.
        if (!found || distance < nearest) {
            chosen = hit;
            nearest = distance;
            found = true;
        }
    }
    return found;
}

bool IsBeyondEnd(const SegmentEnd& end, const CPoint2D& p)
{
    const double t = end.segment->GetParameter(p);
    // beyond is the distance past the end in parameter, positive only outside the segment. For the
    // end of a 10-long line, t=1.2 gives 0.2·10 = 2 > EPSILON and counts, while t=0.9 gives -0.1
    // and is dropped; at the start the sign flips, so t=-0.2 counts.
    const double beyond = end.atStart ? -t : t - 1.0;
    return beyond * end.segment->GetLength() > EPSILON;
}

void ExtendLineTo(CLine2D& line, bool atStart, const CPoint2D& hit)
{
    if (atStart)
        line.SetStartPoint(hit);
    else
        line.SetEndPoint(hit);
}

bool ExtendArcTo(const CArc2D& arc, bool atStart, const CContour2D& boundary, const CPoint2D& hit, bool tangent,
                 CurveArray& out)
{
    const CPoint2D from = atStart ? arc.GetStartPoint() : arc.GetEndPoint();
    CPoint2D to = hit;
    if (tangent) {
        // Onwards along the arc's direction of travel at its end, backwards at its start.
        CVector3D outward = arc.GetDirection(atStart);
        // GetDirection gives the direction of travel, which at the start points into the arc, so
        // it is reversed to point away from it.
        if (atStart)
            outward.Negate();
        CPoint2D along = from;
        along.Move(outward);
        std::vector<CPoint2D> hits;
        // A line one direction vector long carries the tangent; IntersectExtended treats it as
        // infinite, so its length does not limit the hits.
        CollectBoundaryHits(CLine2D(from, along), boundary, hits);
        // Ahead means a positive projection onto the outward direction, so crossings behind the
        // arc's end or at the end itself are dropped.
        const auto ahead = [&](const CPoint2D& p) { return DotProduct(CVector3D(from, p), outward) > EPSILON; };
        // In tangent mode the tangent crossing takes the place of the caller's hit; when none lies
        // ahead, nothing is appended.
        if (!ChooseNearestHit(hits, boundary, from, ahead, to))
            return false;
    }
    out.push_back(std::make_unique<CLine2D>(from, to));
    return true;
}

bool ExtendSegmentToBoundary(const SegmentEnd& end, const CContour2D& boundary, bool tangent, CurveArray& out)
{
    std::vector<CPoint2D> hits;
    // A segment with no extended crossing with any boundary segment ends here, before any choice
    // is made.
    if (CollectBoundaryHits(*end.segment, boundary, hits) == 0)
        return false;
    CPoint2D hit;
    const auto beyond = [&](const CPoint2D& p) { return IsBeyondEnd(end, p); };
    if (!ChooseNearestHit(hits, boundary, end.GetPoint(), beyond, hit))
        return false;
    // A line is changed in place and out is left as it is; an arc only appends to out.
    if (auto* line = dynamic_cast<CLine2D*>(end.segment)) {
        ExtendLineTo(*line, end.atStart, hit);
        return true;
    }
    if (const auto* arc = dynamic_cast<const CArc2D*>(end.segment))
        return ExtendArcTo(*arc, end.atStart, boundary, hit, tangent, out);
    return false;
}

bool ExtendToBoundary(CContour2D* contour, const CContour2D* boundary, const CPoint2D& pick, CurveArray& out,
                      bool tangent)
{
    if (contour == nullptr || boundary == nullptr)
        return false;
    const SegmentEnd end = PickEndSegment(*contour, pick);
    if (end.segment == nullptr || !ExtendSegmentToBoundary(end, *boundary, tangent, out))
        return false;
    // Extents are renewed after every success, including an arc extension, which leaves the
    // contour's own segments unchanged.
    contour->RecalcExtents();
    return true;
}

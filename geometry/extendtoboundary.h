#pragma once

#include "geometry/curve2d.h"
#include "geometry/point2d.h"

#include <functional>
#include <span>
#include <vector>

class CArc2D;
class CContour2D;
class CLine2D;

// Extending the end of a contour up to a boundary contour (Extend).

// The end of a segment that is to be extended.
struct SegmentEnd {
    CCurve2D* segment = nullptr;
    bool atStart = false;

    CPoint2D GetPoint() const;
};

// Tells whether a hit lies ahead of the end being extended.
using AheadTest = std::function<bool(const CPoint2D&)>;

// The contour's end nearer to pick: the first segment's start when it is strictly
// nearer than the last segment's end, else that end. No segment for an empty contour.
SegmentEnd PickEndSegment(const CContour2D& contour, const CPoint2D& pick);
// Appends the extended crossings (IntersectExtended) of the segment with each segment of
// the boundary, in the boundary's order; answers how many were appended.
int CollectBoundaryHits(const CCurve2D& segment, const CContour2D& boundary, std::vector<CPoint2D>& hits);
// Of the hits that lie on the boundary and ahead, the one nearest to from (the first of
// equal ones); false when there is none.
bool ChooseNearestHit(std::span<const CPoint2D> hits, const CContour2D& boundary, const CPoint2D& from,
                      const AheadTest& ahead, CPoint2D& chosen);
// Whether p lies on the segment's extension beyond the end, not on the segment itself
// or behind its other end.
bool IsBeyondEnd(const SegmentEnd& end, const CPoint2D& p);
// Moves the line's end to the hit.
void ExtendLineTo(CLine2D& line, bool atStart, const CPoint2D& hit);
// Continues the arc's end by a new line appended to out, which runs along the arc's
// tangent to the boundary when tangent is set, else straight to hit. The arc itself is
// not changed. false when the tangent meets the boundary nowhere ahead.
bool ExtendArcTo(const CArc2D& arc, bool atStart, const CContour2D& boundary, const CPoint2D& hit, bool tangent,
                 CurveArray& out);
// Extends the end to the nearest boundary crossing beyond it; false when there is none.
bool ExtendSegmentToBoundary(const SegmentEnd& end, const CContour2D& boundary, bool tangent, CurveArray& out);
// Extends the end of contour nearer to pick up to the boundary: a line end moves onto
// the boundary (the contour's extents are renewed), an arc end is continued by a new
// line appended to out. Only crossings beyond the end count, so an extension never
// shortens or turns a segment. false, nothing changed, when either contour is missing
// or no crossing lies ahead.
bool ExtendToBoundary(CContour2D* contour, const CContour2D* boundary, const CPoint2D& pick, CurveArray& out,
                      bool tangent);

/*
 * Finds where pairs of segments cross, in two ways. IntersectExtended dispatches by line and arc
 * kind through VisitSegmentPair to the infinite-line and full-circle intersectors.
 * IntersectContours runs the bounded IntersectSegments over every segment pair of two contours and
 * gathers what they find.
 */
#include "geometry/extendedintersect.h"

#include "geometry/arc2d.h"
#include "geometry/contour2d.h"
#include "geometry/line2d.h"
#include "geometry/ray2d.h"
#include "geometry/segmentpair.h"

namespace {

int ExtendedArcs(const CArc2D& arc1, const CArc2D& arc2, IntersectionPoints& points, int& count)
{
    const int code = IntersectCircles(arc1.GetCentre(), arc1.GetRadius(), arc2.GetCentre(), arc2.GetRadius(), points,
                                      count);
    if (code == INTERSECT_SAME_CIRCLE && !arc1.IsFullCircle()) {
        points[0] = arc1.GetStartPoint();
        points[1] = arc1.GetEndPoint();
        count = 2;
    }
    return count;
}

} // namespace

int IntersectExtended(const CCurve2D& s1, const CCurve2D& s2, IntersectionPoints& points, int& count)
{
    // In the line-line case only points[0] is written, with 1 or 0 answered. The arc-arc case
    // answers the count that ExtendedArcs sets.
    count = VisitSegmentPair(
        s1, s2, [&](const CLine2D& a, const CLine2D& b) { return IntersectInfiniteLines(a, b, points[0]) ? 1 : 0; },
        [&](const CLine2D& line, const CArc2D& arc) { return IntersectLineCircle(line, arc, points); },
        [&](const CArc2D& a, const CArc2D& b) {
            int found = 0;
            ExtendedArcs(a, b, points, found);
            return found;
        });
    return count;
}

int IntersectContours(const CContour2D& a, const CContour2D& b, std::vector<CPoint2D>& points)
{
    int total = 0;
    for (int i = 0; i < a.GetCount(); ++i) {
        for (int j = 0; j < b.GetCount(); ++j) {
            IntersectionPoints found;
            int count = 0;
            IntersectSegments(*a.GetAt(i), *b.GetAt(j), found, count);
            // Only the first count entries of the fixed buffer hold points, so copying stops
            // there. Points already in the vector are kept and are not counted in total.
            points.insert(points.end(), found.begin(), found.begin() + count);
            total += count;
        }
    }
    return total;
}

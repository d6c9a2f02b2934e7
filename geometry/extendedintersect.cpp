#include "geometry/extendedintersect.h"

#include "geometry/arc2d.h"
#include "geometry/contour2d.h"
#include "geometry/line2d.h"
#include "geometry/ray2d.h"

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
    count = 0;
    const auto* line1 = dynamic_cast<const CLine2D*>(&s1);
    const auto* line2 = dynamic_cast<const CLine2D*>(&s2);
    const auto* arc1 = dynamic_cast<const CArc2D*>(&s1);
    const auto* arc2 = dynamic_cast<const CArc2D*>(&s2);
    if (line1 != nullptr && line2 != nullptr)
        count = IntersectInfiniteLines(*line1, *line2, points[0]) ? 1 : 0;
    else if (line1 != nullptr && arc2 != nullptr)
        count = IntersectLineCircle(*line1, *arc2, points);
    else if (arc1 != nullptr && line2 != nullptr)
        count = IntersectLineCircle(*line2, *arc1, points);
    else if (arc1 != nullptr && arc2 != nullptr)
        ExtendedArcs(*arc1, *arc2, points, count);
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
            points.insert(points.end(), found.begin(), found.begin() + count);
            total += count;
        }
    }
    return total;
}

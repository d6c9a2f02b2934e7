/*
 * Applies point operations to every element of a point vector in place. It also gathers the
 * vector's extents into a box.
 */
#include "geometry/pointarray.h"

void GetPointsExtents(const std::vector<CPoint2D>& points, CBox2D& box)
{
    if (points.empty())
        return;
    // The box is seeded from the first point, so its earlier contents do not widen the extents.
    box = CBox2D(points.front(), points.front());
    for (const CPoint2D& p : points)
        box.Union(CBox2D(p, p));
}

bool MirrorPoints(std::vector<CPoint2D>& points, bool aboutX)
{
    for (CPoint2D& p : points) {
        if (aboutX)
            p.MirrorAboutXAxis();
        else
            p.MirrorAboutYAxis();
    }
    return !points.empty();
}

bool MovePoints(std::vector<CPoint2D>& points, double dx, double dy)
{
    for (CPoint2D& p : points)
        p.Move(dx, dy);
    return true;
}

bool ScalePoints(std::vector<CPoint2D>& points, const CPoint2D& base, double factor)
{
    for (CPoint2D& p : points) {
        // Each point is moved to base, scaled, and moved back. With base (1,1) and factor 2, p
        // (2,1) becomes (1,0), then (2,0), then (3,1).
        p.Move(-base.x, -base.y);
        p.SetXY(p.x * factor, p.y * factor);
        p.Move(base.x, base.y);
    }
    return true;
}

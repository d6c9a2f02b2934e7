#include "geometry/ray2d.h"

#include "geometry/line2d.h"

namespace {

// The squared sine below which two unit directions count as parallel.
constexpr double PARALLEL_LIMIT = 2e-8;

CRay2D RayOf(const CLine2D& line) { return CRay2D(line.GetStartPoint(), line.GetVector()); }

} // namespace

CRay2D::CRay2D(const CPoint2D& origin, const CVector3D& direction)
    : m_origin(origin), m_direction(UnitVector(direction))
{
}

bool IntersectRays(const CRay2D& ray1, const CRay2D& ray2, CPoint2D& point)
{
    const CVector3D d1 = ray1.GetDirection();
    const CVector3D d2 = ray2.GetDirection();
    const CVector3D c = CrossProduct(d1, d2);
    if (c.LengthSquared() < PARALLEL_LIMIT)
        return false;
    // P1 + t d1 lies on the second line where t (d1 x d2) = (P2 - P1) x d2; both cross
    // products point along z, so t is the plain quotient of their z parts, sign and all.
    const CVector3D n = CrossProduct(CVector3D(ray1.GetOrigin(), ray2.GetOrigin()), d2);
    point = ray1.GetOrigin();
    point.Move(ScaleVector(d1, n.z / c.z));
    return true;
}

bool IntersectInfiniteLines(const CLine2D& line1, const CLine2D& line2, CPoint2D& point)
{
    return IntersectRays(RayOf(line1), RayOf(line2), point);
}

bool IntersectLineSegments(const CLine2D& line1, const CLine2D& line2, CPoint2D& point)
{
    CPoint2D crossing;
    if (!IntersectInfiniteLines(line1, line2, crossing) || !line1.IsPointOn(crossing) || !line2.IsPointOn(crossing))
        return false;
    point = crossing;
    return true;
}

bool IntersectRaySegment(const CRay2D& ray, const CLine2D& line, CPoint2D& point)
{
    CPoint2D crossing;
    if (!IntersectRays(ray, RayOf(line), crossing) || !line.IsPointOn(crossing))
        return false;
    point = crossing;
    return true;
}

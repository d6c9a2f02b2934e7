#pragma once

#include "geometry/point2d.h"
#include "geometry/vector3d.h"

class CLine2D;

// An infinite line through an origin along a unit direction. A direction shorter than
// EPSILON is stored as the zero vector, which is parallel to every ray.
class CRay2D {
public:
    CRay2D(const CPoint2D& origin, const CVector3D& direction);

    CPoint2D GetOrigin() const { return m_origin; }
    CVector3D GetDirection() const { return m_direction; }

private:
    CPoint2D m_origin;
    CVector3D m_direction;
};

// The crossing point of the two infinite lines; false when they are parallel (the sine
// of the angle between them below about 1.4e-4).
bool IntersectRays(const CRay2D& ray1, const CRay2D& ray2, CPoint2D& point);
// The crossing point of the infinite lines through both segments.
bool IntersectInfiniteLines(const CLine2D& line1, const CLine2D& line2, CPoint2D& point);
// The crossing point of the two segments, end points included.
bool IntersectLineSegments(const CLine2D& line1, const CLine2D& line2, CPoint2D& point);
// The point where the ray's line crosses the segment, end points included.
bool IntersectRaySegment(const CRay2D& ray, const CLine2D& line, CPoint2D& point);

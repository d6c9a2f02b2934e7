/*
 * Implements the plane point and the free functions on it. These cover coordinate access, offsets,
 * equality within EPSILON, the strict 1e-6 coincidence test, distances and rotations. It also
 * provides the placement applied to points written to output files.
 */
#include "geometry/point2d.h"

#include "foundation/tolerance.h"
#include "foundation/units.h"
#include "geometry/vector3d.h"
#include "platform/archive.h"

#include <cmath>

void CPoint2D::GetXY(double& px, double& py) const
{
    px = x;
    py = y;
}

void CPoint2D::SetXY(double px, double py)
{
    x = px;
    y = py;
}

void CPoint2D::Move(double dx, double dy)
{
    x += dx;
    y += dy;
}

void CPoint2D::Move(const CVector3D& offset) { Move(offset.x, offset.y); }

bool CPoint2D::IsEqual(const CPoint2D& other) const
{
    // The global IsEqual is called explicitly so that the tolerance comparison is reached, not
    // this member.
    return ::IsEqual(x, other.x) && ::IsEqual(y, other.y);
}

QString CPoint2D::ToString() const { return FormatLength(x) + QStringLiteral(", ") + FormatLength(y); }

void CPoint2D::Serialize(CArchive& archive)
{
    archive.Exchange(x);
    archive.Exchange(y);
}

bool IsSamePoint(const CPoint2D& a, const CPoint2D& b)
{
    constexpr double tolerance = 1e-6;
    // The comparison is strict. A difference of exactly 1e-6 in either coordinate is not the same
    // point.
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance;
}

double DistanceSquared(const CPoint2D& a, const CPoint2D& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return dx * dx + dy * dy;
}

double Distance(const CPoint2D& a, const CPoint2D& b) { return std::sqrt(DistanceSquared(a, b)); }

CPoint2D RotatePoint(const CPoint2D& p, double angle)
{
    const double a = DegToRad(angle);
    const double c = std::cos(a);
    const double s = std::sin(a);
    // This is the standard rotation matrix. Turning (1,0) by 90 degrees gives about (0,1).
    return CPoint2D(p.x * c - p.y * s, p.x * s + p.y * c);
}

double RotatePointAbout(const CPoint2D& centre, CPoint2D& p, double angle)
{
    const CVector3D radial(centre, p);
    const double length = radial.Length();
    // The unit radial is turned and then rescaled, so the distance from the centre is kept.
    const CVector3D turned = ScaleVector(RotatedUnitVector(radial, angle), length);
    p = centre;
    p.Move(turned);
    return length;
}

void TransformOutputPoint(CPoint2D& p, double dx, double dy, double extra, bool turn)
{
    // The rotation comes before the shift. For p (1,0) with a turn, dx = 10, dy = 0 and extra = 5,
    // p becomes (0,1) and then (15,1).
    if (turn)
        p = RotatePoint(p, 90.0);
    p.Move(dx + extra, dy);
}

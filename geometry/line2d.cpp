/*
 * Implements the straight segment. Position is linear in a parameter t, with t = 0 at the start
 * and t = 1 at the end. GetParameter, PointAt and SubSegment all use this parameter. Projections
 * are built from UnitDirection and a dot product with the vector from the start. Nearness tests
 * compare distances within the shared tolerances.
 */
#include "geometry/line2d.h"

#include "foundation/tolerance.h"
#include "platform/archive.h"

#include <cmath>

std::unique_ptr<CCurve2D> CLine2D::Clone() const { return std::make_unique<CLine2D>(m_start, m_end); }

double CLine2D::GetLength() const { return Distance(m_start, m_end); }

void CLine2D::Move(double dx, double dy)
{
    m_start.Move(dx, dy);
    m_end.Move(dx, dy);
}

void CLine2D::Scale(double factor)
{
    m_start.SetXY(m_start.x * factor, m_start.y * factor);
    m_end.SetXY(m_end.x * factor, m_end.y * factor);
}

bool CLine2D::IsPointOn(const CPoint2D& p) const
{
    const double d1 = Distance(m_start, p);
    const double d2 = Distance(m_end, p);
    // The end-point test comes first, so a point within EPSILON of either end counts as on the
    // line.
    if (IsEqual(d1, 0.0) || IsEqual(d2, 0.0))
        return true;
    const double length = GetLength();
    if (IsGreater(d1, length) || IsGreater(d2, length))
        return false;
    // A point on the segment splits its length exactly. For (0,0)-(4,0), the point (1,0) gives 1 +
    // 3 = 4. The point (2,1) gives 2.236 + 2.236 = 4.47, which is not 4.
    return IsEqual(d1 + d2, length);
}

void CLine2D::Reverse()
{
    // Both ends are copied first, because SetStartPoint overwrites m_start before SetEndPoint
    // needs the old value.
    const CPoint2D oldStart = m_start;
    const CPoint2D oldEnd = m_end;
    SetStartPoint(oldEnd);
    SetEndPoint(oldStart);
}

void CLine2D::Serialize(CArchive& archive)
{
    // The points' fields directly: a job stores and loads a million lines.
    if (archive.IsLoading())
        *this = FromFields(archive.ReadRecord(FIELDS_SIZE));
    else
        archive << m_start.x << m_start.y << m_end.x << m_end.y;
}

CVector3D CLine2D::UnitDirection() const
{
    const CVector3D span = GetVector();
    // The halved form is used only when a component of the span is not finite.
    if (std::isfinite(span.x) && std::isfinite(span.y))
        return UnitVector(span);
    // A span from -1e308 to 1e308 overflows; its half does not, and points the same way.
    return UnitVector(CVector3D(m_end.x / 2.0 - m_start.x / 2.0, m_end.y / 2.0 - m_start.y / 2.0));
}

double CLine2D::GetParameter(const CPoint2D& p) const
{
    const double length = GetLength();
    if (length == 0.0)
        return 0.0;
    // The projected distance divided by the length gives t. For (0,0)-(4,0) and p (2,3), the dot
    // product is 2 and t = 0.5.
    return DotProduct(UnitDirection(), CVector3D(m_start, p)) / length;
}

CPoint2D CLine2D::GetNearestPoint(const CPoint2D& p) const
{
    const CVector3D u = UnitDirection();
    const double along = DotProduct(u, CVector3D(m_start, p));
    // A projection before the start or past the end clamps to that end. Otherwise the result is
    // the foot on the segment.
    if (along < 0.0)
        return m_start;
    if (along > GetLength())
        return m_end;
    CPoint2D q = m_start;
    q.Move(ScaleVector(u, along));
    return q;
}

CPoint2D CLine2D::GetMidPoint() const { return PointAt(0.5); }

std::unique_ptr<CCurve2D> CLine2D::SubSegment(double t0, double t1) const
{
    // Equal parameters would give a piece of no length, so nothing is returned.
    if (IsEqual(t0, t1))
        return nullptr;
    // For (0,0)-(4,0), t0 = 0.25 and t1 = 0.75 give (1,0)-(3,0).
    return std::make_unique<CLine2D>(PointAt(t0), PointAt(t1));
}

CPoint2D CLine2D::PointAt(double t) const
{
    return CPoint2D(m_start.x + t * (m_end.x - m_start.x), m_start.y + t * (m_end.y - m_start.y));
}

bool CLine2D::IsVertical() const { return IsEqual(m_start.x, m_end.x); }

bool CLine2D::IsHorizontal() const { return IsEqual(m_start.y, m_end.y); }

int CLine2D::GetOrientation() const
{
    // The length test comes first. A very short line is also horizontal and vertical within
    // tolerance, but it reports 0. Horizontal is tested before vertical.
    if (IsZeroLoose(GetLength()))
        return 0;
    if (IsHorizontal())
        return 1;
    if (IsVertical())
        return 2;
    return 3;
}

CPoint2D CLine2D::GetFootPoint(const CPoint2D& p) const
{
    const CVector3D u = UnitDirection();
    CPoint2D foot = m_start;
    // This works as GetNearestPoint does, but without clamping to the ends.
    foot.Move(ScaleVector(u, DotProduct(u, CVector3D(m_start, p))));
    return foot;
}

void CLine2D::GetEquation(double& a, double& b, double& c) const
{
    // (a, b) is the direction turned a quarter turn, and it is not normalised. c makes the start
    // point satisfy the equation. For (0,0)-(4,0) the result is a = 0, b = -4, c = 0.
    a = m_end.y - m_start.y;
    b = m_start.x - m_end.x;
    c = -(a * m_start.x + b * m_start.y);
}

int CompareLineCover(const CLine2D& s1, const CLine2D& s2)
{
    // s1 is tested as the cover first, so two equal lines give 1.
    if (s1.IsPointOn(s2.GetStartPoint()) && s1.IsPointOn(s2.GetEndPoint()))
        return 1;
    if (s2.IsPointOn(s1.GetStartPoint()) && s2.IsPointOn(s1.GetEndPoint()))
        return 2;
    return 0;
}

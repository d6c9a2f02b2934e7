/*
 * Implements the ellipse entity from a major axis line and the length of its second axis. Its
 * outline is a contour chain built from ELLIPSE_ARCS arcs, which the entity drops and builds
 * again. Every change of the axis goes through SetAxis, which moves the reference point to the
 * axis start and calls Update. Loading drops the chain so that it follows the loaded axis. The
 * extents come from the chain when it can be taken, otherwise from the base entity.
 */
#include "entities/entellipse.h"

#include "foundation/tolerance.h"
#include "foundation/units.h"
#include "geometry/contour2d.h"
#include "geometry/shapecontours.h"
#include "geometry/vector3d.h"

#include <QRegularExpression>

IMPLEMENT_SERIAL(CEntEllipse, 1)

namespace {
// The number of arcs MakeEllipseContour approximates the outline with.
constexpr int ELLIPSE_ARCS = 8;
} // namespace

CEntEllipse::CEntEllipse() : CPlineRepEnt(KIND_ELLIPSE) {}

CEntEllipse::CEntEllipse(const CPoint2D& start, const CPoint2D& end, double secondAxis)
    : CPlineRepEnt(KIND_ELLIPSE), m_axis(start, end), m_secondAxis(secondAxis)
{
    StoreRefPoint(start);
    RecalcExtents();
}

CEntEllipse::CEntEllipse(const CEntEllipse& other)
    : CPlineRepEnt(other), m_axis(other.m_axis.GetStartPoint(), other.m_axis.GetEndPoint()),
      m_secondAxis(other.m_secondAxis)
{
    RecalcExtents();
}

void CEntEllipse::Serialize(CArchive& archive)
{
    // The fields are read back in the order they are written: the base entity, then the second
    // axis, then the axis.
    CEntity::Serialize(archive);
    archive.Exchange(m_secondAxis);
    m_axis.Serialize(archive);
    if (archive.IsLoading())
        DropChain();
}

std::unique_ptr<CEntity> CEntEllipse::Clone() const { return std::make_unique<CEntEllipse>(*this); }

bool CEntEllipse::BuildChain() const
{
    // The chain is dropped first, so a build that fails leaves no stale chain behind.
    DropChain();
    const CPoint2D m = m_axis.GetMidPoint();
    std::unique_ptr<CContour2D> chain = MakeEllipseContour(ELLIPSE_ARCS, m_axis.GetLength(), m_secondAxis);
    // An axis without length gives no ellipse.
    if (chain->GetCount() == 0)
        return false;
    chain->RecalcExtents();
    // The chain is turned to the axis angle and shifted by the distance from its box centre to the
    // axis midpoint; its extents are then worked out again for the turned shape.
    const CPoint2D c = chain->GetExtents().GetCenter();
    chain->Transform(m_axis.GetVector().AngleFromXAxis(), m.x - c.x, m.y - c.y);
    chain->RecalcExtents();
    SetChain(std::move(chain));
    return true;
}

void CEntEllipse::RecalcExtents()
{
    if (!TakeChainExtents())
        CEntity::RecalcExtents();
}

void CEntEllipse::SetAxis(const CPoint2D& start, const CPoint2D& end)
{
    m_axis.SetStartPoint(start);
    m_axis.SetEndPoint(end);
    StoreRefPoint(start);
    Update();
}

void CEntEllipse::Move(double dx, double dy)
{
    CEntity::Move(dx, dy);
    m_axis.Move(dx, dy);
    Update();
}

void CEntEllipse::Rotate(double angle, const CPoint2D& centre)
{
    CPoint2D start = m_axis.GetStartPoint();
    CPoint2D end = m_axis.GetEndPoint();
    RotatePointAbout(centre, start, angle);
    RotatePointAbout(centre, end, angle);
    SetAxis(start, end);
}

void CEntEllipse::Mirror(double axisAngle)
{
    const CPoint2D before = GetCenter();
    // Any angle for which MirrorsAboutHorizontal is false mirrors about the vertical.
    const bool aboutX = MirrorsAboutHorizontal(axisAngle);
    CPoint2D start = m_axis.GetStartPoint();
    CPoint2D end = m_axis.GetEndPoint();
    for (CPoint2D* p : {&start, &end}) {
        if (aboutX)
            p->MirrorAboutXAxis();
        else
            p->MirrorAboutYAxis();
    }
    SetAxis(start, end);
    // The shift from the centre after mirroring back to the centre before it flips the ellipse in
    // place.
    const CPoint2D after = GetCenter();
    Move(before.x - after.x, before.y - after.y);
}

void CEntEllipse::Scale(const CPoint2D& centre, double factor)
{
    // The axis is moved so the given centre sits at the origin, scaled there and moved back; with
    // factor 2 a second axis of 3 becomes 6.
    m_axis.Move(-centre.x, -centre.y);
    m_axis.Scale(factor);
    m_axis.Move(centre.x, centre.y);
    m_secondAxis *= factor;
    SetAxis(m_axis.GetStartPoint(), m_axis.GetEndPoint());
}

QString CEntEllipse::PropertiesText() const
{
    QString text = QStringLiteral(" ") + GetKindName() + QStringLiteral(" Properties\n")
                   + QStringLiteral(" Type:  Ellipse. \n") + QStringLiteral(" Major Axis: ")
                   + FormatLength(m_axis.GetLength()) + QStringLiteral("\n") + QStringLiteral(" Minor Axis: ")
                   + FormatLength(m_secondAxis) + QStringLiteral("\n") + CEntity::PropertiesText();
    // Static so that it is compiled once; it strips all whitespace at the end of the whole text.
    static const QRegularExpression trailingSpace(QStringLiteral("\\s+$"));
    text.remove(trailingSpace);
    return text;
}

CPoint2D CEntEllipse::MinorPoint(const CLine2D& axis, double secondAxis)
{
    const CPoint2D m = axis.GetMidPoint();
    const CVector3D normal = RotatedUnitVector(axis.GetVector(), 90.0);
    // For axis (0,0)-(4,0) and second axis 2, the point lies 1 away from (2,0), across the axis.
    return CPoint2D(m.x + normal.x * secondAxis / 2.0, m.y + normal.y * secondAxis / 2.0);
}

int CEntEllipse::GetEditPoints(std::vector<CPoint2D>& points) const
{
    points = {m_axis.GetStartPoint(), m_axis.GetEndPoint(), MinorPoint(m_axis, m_secondAxis)};
    return int(points.size());
}

void CEntEllipse::SetEditPoints(const std::vector<CPoint2D>& points, int /*index*/)
{
    // With fewer than three points the ellipse stays as it is.
    if (points.size() < 3)
        return;
    const CLine2D axis(points[0], points[1]);
    const CPoint2D m = axis.GetMidPoint();
    // Only the direction of the second axis counts, so that a flat ellipse can widen.
    const CLine2D across(m, MinorPoint(axis, 2.0));
    // Only the third point's distance across the axis counts: for axis (0,0)-(4,0) and point
    // (3,1.5) the foot is (2,1.5), giving a second axis of 3.
    m_secondAxis = 2.0 * Distance(m, across.GetFootPoint(points[2]));
    // The second axis is set first, so the update that SetAxis makes already sees it.
    SetAxis(points[0], points[1]);
}

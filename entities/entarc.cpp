/*
 * Implements the arc entity around the CArc2D it owns. The constructors that take geometry store
 * the arc's start point as the reference point and work out the extents. The edit points and
 * attributes are read from the arc, and drawing hands the arc's centre, radius, start angle and
 * included angle to the scaled context's Arc. SetEditPoints and SetArc change the arc and then
 * call GeometryChanged, while rotating and mirroring change it in place. A full circle is handled
 * on its own path: it has one edit point, can only change its radius, keeps its start angle when
 * rotated, and refuses to mirror.
 */
#include "entities/entarc.h"

#include "foundation/numbertext.h"
#include "foundation/units.h"
#include "platform/resources.h"
#include "resources/stringids.h"

#include <utility>

IMPLEMENT_SERIAL(CEntArc, 1)

namespace {
// The arc through the origin three times, which a new arc entity starts as. Working it
// out costs a circle solve, which every arc of a loaded job would repeat.
const CArc2D& ArcThroughOrigin()
{
    // Built on the first call and kept, so each default-constructed arc only copies it.
    static const CArc2D arc{CPoint2D(), CPoint2D(), CPoint2D()};
    return arc;
}
} // namespace

CEntArc::CEntArc() : CSegmentEntity(KIND_ARC), m_arc(ArcThroughOrigin()) {}

CEntArc::CEntArc(const CArc2D& arc) : CSegmentEntity(KIND_ARC), m_arc(arc)
{
    StoreRefPoint(m_arc.GetStartPoint());
    RecalcExtents();
}

CEntArc::CEntArc(const CEntArc& other) : CSegmentEntity(other), m_arc(other.m_arc) { RecalcExtents(); }

std::unique_ptr<CEntity> CEntArc::Clone() const { return std::make_unique<CEntArc>(*this); }

QString CEntArc::PropertiesText() const
{
    const bool circle = m_arc.IsFullCircle();
    QString text = QStringLiteral(" ") + GetKindName() + QStringLiteral(" Properties\n") + QStringLiteral(" Type: ")
                   + (circle ? QStringLiteral(" Circle. \n") : QStringLiteral(" Arc. \n"))
                   + QStringLiteral(" Centre: (") + m_arc.GetCentre().ToString() + QStringLiteral(")\n")
                   + QStringLiteral(" Radius: ") + FormatLength(m_arc.GetRadius()) + QStringLiteral("\n");
    // A circle lists only its type, centre and radius; the points, angles and length describe an
    // open arc.
    if (!circle) {
        text += QStringLiteral(" Start Pt: (") + m_arc.GetStartPoint().ToString() + QStringLiteral(")\n")
                + QStringLiteral(" End Pt: (") + m_arc.GetEndPoint().ToString() + QStringLiteral(")\n")
                + QStringLiteral(" Start Angle: ") + DecimalText(m_arc.GetStartAngle()) + QStringLiteral("\n")
                + QStringLiteral(" Included Angle: ") + DecimalText(m_arc.GetIncludedAngle()) + QStringLiteral("\n")
                + QStringLiteral(" Length: ") + FormatLength(m_arc.GetLength()) + QStringLiteral("\n");
    }
    return text + CEntity::PropertiesText();
}

int CEntArc::GetEditPoints(std::vector<CPoint2D>& points) const
{
    if (m_arc.IsFullCircle())
        points = {m_arc.PointAt(0.0)};
    else
        points = {m_arc.GetStartPoint(), m_arc.GetMidPoint(), m_arc.GetEndPoint()};
    // The count matches what was written: 1 for a circle and 3 for any other arc.
    return int(points.size());
}

void CEntArc::SetEditPoints(const std::vector<CPoint2D>& points, int /*index*/)
{
    // The index is ignored. A circle needs at least one point and keeps its centre: with centre
    // (0,0) and point (3,4) the radius becomes 5. An open arc needs three points. With fewer
    // points nothing changes and GeometryChanged is not called.
    if (m_arc.IsFullCircle() && !points.empty())
        m_arc.SetRadius(Distance(m_arc.GetCentre(), points[0]));
    else if (!m_arc.IsFullCircle() && points.size() >= 3)
        m_arc = CArc2D(points[0], points[1], points[2]);
    else
        return;
    GeometryChanged();
}

bool CEntArc::GetAttribute(const QString& name, double& value) const
{
    // All five values are worked out on every call, whichever name is asked for.
    const std::pair<int, double> attributes[] = {
        {IDS_LENGTH, m_arc.GetLength()},
        {IDS_RADIUS, m_arc.GetRadius()},
        {IDS_INCLUDED_ANGLE, m_arc.GetIncludedAngle()},
        {IDS_START_ANGLE, m_arc.GetStartAngle()},
        {IDS_END_ANGLE, m_arc.GetEndAngle()},
    };
    for (const auto& [id, attribute] : attributes) {
        // The name is compared with the loaded resource strings in turn, and the first match sets
        // the value; an unknown name answers false and leaves the value untouched.
        if (name == LoadString(id)) {
            value = attribute;
            return true;
        }
    }
    return false;
}

void CEntArc::DrawSegment(CScaledDC& dc) const
{
    const CPoint2D centre = m_arc.GetCentre();
    dc.Arc(centre.x, centre.y, m_arc.GetRadius(), m_arc.GetStartAngle(), m_arc.GetIncludedAngle());
}

CBox2D CEntArc::SegmentExtents() const { return m_arc.GetExtents(); }

void CEntArc::RotateSegment(double angle, const CPoint2D& centre)
{
    CPoint2D arcCentre = m_arc.GetCentre();
    // Only the centre turns about the given point, and the included angle is left alone, so the
    // arc keeps its sweep.
    RotatePointAbout(centre, arcCentre, angle);
    m_arc.SetCentre(arcCentre);
    if (!m_arc.IsFullCircle())
        m_arc.SetStartAngle(m_arc.GetStartAngle() + angle);
}

bool CEntArc::MirrorSegment(bool aboutX)
{
    if (m_arc.IsFullCircle())
        return false;
    // Mirroring about X turns, for example, (1,0) via (0,1) to (-1,0) into (1,0) via (0,-1) to
    // (-1,0).
    m_arc = CArc2D(MirroredPoint(m_arc.GetStartPoint(), aboutX), MirroredPoint(m_arc.GetMidPoint(), aboutX),
                   MirroredPoint(m_arc.GetEndPoint(), aboutX));
    return true;
}

void CEntArc::SetArc(const CArc2D& arc)
{
    // The whole geometry is replaced; GeometryChanged then follows as it does after an edit.
    m_arc = arc;
    GeometryChanged();
}

/*
 * Implements the straight-segment entity on top of CSegmentEntity: it holds one CLine2D, hands it
 * to the base class through Segment(), and supplies the drawing, extents, rotation and mirroring
 * of that segment. Edits through SetPoints or SetEditPoints rebuild the line and then call
 * GeometryChanged, while the rotate and mirror steps only rebuild the line and leave the rest to
 * their callers in the base class.
 */
#include "entities/entline.h"

#include "geometry/distancereport.h"
#include "geometry/vector3d.h"
#include "platform/resources.h"
#include "resources/stringids.h"

#include <QRegularExpression>

#include <utility>

IMPLEMENT_SERIAL(CEntLine, 1)

CEntLine::CEntLine() : CSegmentEntity(KIND_LINE) {}

// The start becomes the reference point before the extents are computed from the new segment.
CEntLine::CEntLine(const CPoint2D& start, const CPoint2D& end) : CSegmentEntity(KIND_LINE), m_line(start, end)
{
    StoreRefPoint(start);
    RecalcExtents();
}

// The line is rebuilt from the other's end points rather than copied whole, and the extents are
// then computed afresh.
CEntLine::CEntLine(const CEntLine& other)
    : CSegmentEntity(other), m_line(other.m_line.GetStartPoint(), other.m_line.GetEndPoint())
{
    RecalcExtents();
}

std::unique_ptr<CEntity> CEntLine::Clone() const { return std::make_unique<CEntLine>(*this); }

QString CEntLine::PropertiesText() const
{
    // The replacements run before the base text is appended, so only this header and the distance
    // report get "Length" and ": ", never the base properties.
    QString text = QStringLiteral(" ") + GetKindName() + QStringLiteral(" Properties\n") + QStringLiteral(" Type: ")
                   + QStringLiteral(" Line. \n") + DistanceReport(m_line.GetStartPoint(), m_line.GetEndPoint())
                   + QStringLiteral("\n");
    text.replace(QStringLiteral("Dist"), QStringLiteral("Length"));
    text.replace(QStringLiteral("="), QStringLiteral(": "));
    text += CEntity::PropertiesText();
    // Compiled once and shared by every call; it strips all trailing whitespace, including the
    // final newline of the base text.
    static const QRegularExpression trailingSpace(QStringLiteral("\\s+$"));
    text.remove(trailingSpace);
    return text;
}

int CEntLine::GetEditPoints(std::vector<CPoint2D>& points) const
{
    points = {m_line.GetStartPoint(), m_line.GetEndPoint()};
    return int(points.size());
}

// Fewer than two points change nothing; a third or later point, and the index, are ignored.
void CEntLine::SetEditPoints(const std::vector<CPoint2D>& points, int /*index*/)
{
    if (points.size() >= 2)
        SetPoints(points[0], points[1]);
}

bool CEntLine::GetAttribute(const QString& name, double& value) const
{
    // Both values are computed on every call, and each name is compared with the loaded resource
    // string, so the match follows the current language; an unknown name leaves value untouched.
    const std::pair<int, double> attributes[] = {
        {IDS_LENGTH, m_line.GetLength()},
        {IDS_INCLINED_ANGLE, m_line.GetVector().AngleFromXAxis()},
    };
    for (const auto& [id, attribute] : attributes) {
        if (name == LoadString(id)) {
            value = attribute;
            return true;
        }
    }
    return false;
}

void CEntLine::SetPoints(const CPoint2D& start, const CPoint2D& end)
{
    m_line = CLine2D(start, end);
    GeometryChanged();
}

void CEntLine::DrawSegment(CScaledDC& dc) const
{
    const CPoint2D start = m_line.GetStartPoint();
    const CPoint2D end = m_line.GetEndPoint();
    dc.MoveTo(start.x, start.y);
    dc.LineTo(end.x, end.y);
}

CBox2D CEntLine::SegmentExtents() const { return CBox2D(m_line.GetStartPoint(), m_line.GetEndPoint()); }

// Each end point is turned about the centre by the same angle, then the line is rebuilt from the
// two turned points.
void CEntLine::RotateSegment(double angle, const CPoint2D& centre)
{
    CPoint2D start = m_line.GetStartPoint();
    CPoint2D end = m_line.GetEndPoint();
    RotatePointAbout(centre, start, angle);
    RotatePointAbout(centre, end, angle);
    m_line = CLine2D(start, end);
}

// A line can always be mirrored, so this always answers true.
bool CEntLine::MirrorSegment(bool aboutX)
{
    m_line = CLine2D(MirroredPoint(m_line.GetStartPoint(), aboutX), MirroredPoint(m_line.GetEndPoint(), aboutX));
    return true;
}

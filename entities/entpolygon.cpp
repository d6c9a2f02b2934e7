/*
 * Implements the regular polygon entity, held as its first side and side count. BuildChain builds
 * the outline chain on demand, turning the side vector by the step angle once for each further
 * side. Transforms act on the side alone and go through SetSide, which moves the reference point
 * to the side's start and calls Update. Loading drops any chain already built, so the next use
 * rebuilds it from the loaded side.
 */
#include "entities/entpolygon.h"

#include "foundation/numbertext.h"
#include "foundation/tolerance.h"
#include "foundation/units.h"
#include "geometry/contour2d.h"
#include "geometry/vector3d.h"

#include <QRegularExpression>

#include <cmath>

IMPLEMENT_SERIAL(CEntPolygon, 1)

namespace {
constexpr int MIN_SIDES = 3;
} // namespace

CEntPolygon::CEntPolygon() : CPlineRepEnt(KIND_POLYGON) {}

CEntPolygon::CEntPolygon(const CLine2D& side, int sideCount)
    : CPlineRepEnt(KIND_POLYGON), m_side(side.GetStartPoint(), side.GetEndPoint())
{
    // Narrowed to the 16 bits that the record stores.
    SetSideCount(std::uint16_t(sideCount));
    const CPoint2D start = m_side.GetStartPoint();
    const CPoint2D end = m_side.GetEndPoint();
    // Example: a side from (5, 0) to (0, 0) is reversed to run from (0, 0) to (5, 0).
    if (IsGreater(start.x, end.x) || IsGreater(start.y, end.y))
        m_side.Reverse();
    StoreRefPoint(m_side.GetStartPoint());
    RecalcExtents();
}

CEntPolygon::CEntPolygon(const CEntPolygon& other)
    : CPlineRepEnt(other), m_side(other.m_side.GetStartPoint(), other.m_side.GetEndPoint()),
      m_sideCount(other.m_sideCount), m_stepAngle(other.m_stepAngle)
{
    RecalcExtents();
}

void CEntPolygon::SetSideCount(std::uint16_t count)
{
    m_sideCount = count;
    // Example: 6 sides give 60 degrees; 0 sides give 0 rather than a division by zero.
    m_stepAngle = count == 0 ? 0.0 : 360.0 / count;
}

void CEntPolygon::Serialize(CArchive& archive)
{
    CEntity::Serialize(archive);
    if (archive.IsStoring()) {
        // The count is written before the side, and loading reads them in the same order.
        archive << m_sideCount;
        m_side.Serialize(archive);
        return;
    }
    std::uint16_t count = 0;
    archive >> count;
    m_side.Serialize(archive);
    // The step angle is recomputed from the loaded count, and DropChain forgets any chain built
    // from the old side.
    SetSideCount(count);
    DropChain();
}

std::unique_ptr<CEntity> CEntPolygon::Clone() const { return std::make_unique<CEntPolygon>(*this); }

bool CEntPolygon::BuildChain() const
{
    auto chain = std::make_unique<CContour2D>(m_side.Clone());
    // With fewer than three sides the chain stays as the first side alone.
    if (m_sideCount >= MIN_SIDES) {
        CVector3D v = m_side.GetVector();
        CPoint2D current = m_side.GetEndPoint();
        // Each of the other count - 1 sides starts at the previous end and takes the previous
        // vector turned by the step; for side (0,0)-(1,0) and 4 sides, counter-clockwise, that
        // gives (1,1), (0,1) and then (0,0).
        for (int i = 1; i < m_sideCount; ++i) {
            v.Rotate(m_stepAngle);
            const CPoint2D next(current.x + v.x, current.y + v.y);
            chain->AddLine(current, next);
            current = next;
        }
        // The last side ends exactly where the first begins.
        chain->GetLast()->SetEndPoint(m_side.GetStartPoint());
    }
    chain->RecalcExtents();
    SetChain(std::move(chain));
    return true;
}

void CEntPolygon::RecalcExtents()
{
    // Without chain extents the base computation is used.
    if (!TakeChainExtents())
        CEntity::RecalcExtents();
}

void CEntPolygon::SetSide(const CPoint2D& start, const CPoint2D& end)
{
    m_side.SetStartPoint(start);
    m_side.SetEndPoint(end);
    StoreRefPoint(start);
    Update();
}

void CEntPolygon::Move(double dx, double dy)
{
    CEntity::Move(dx, dy);
    // The side moves along with the base data, and Update then refreshes derived data.
    m_side.Move(dx, dy);
    Update();
}

void CEntPolygon::Rotate(double angle, const CPoint2D& centre)
{
    CPoint2D start = m_side.GetStartPoint();
    CPoint2D end = m_side.GetEndPoint();
    // Both ends turn about centre, and SetSide then moves the reference point to the new start.
    RotatePointAbout(centre, start, angle);
    RotatePointAbout(centre, end, angle);
    SetSide(start, end);
}

void CEntPolygon::Mirror(double axisAngle)
{
    // The mirror image runs the other way round, so its first side is the mirrored first
    // side taken backwards: the polygon then lies to its left again.
    const CPoint2D c = GetCenter();
    const bool aboutHorizontal = MirrorsAboutHorizontal(axisAngle);
    SetSide(MirrorThrough(m_side.GetEndPoint(), c, aboutHorizontal),
            MirrorThrough(m_side.GetStartPoint(), c, aboutHorizontal));
}

void CEntPolygon::Scale(const CPoint2D& centre, double factor)
{
    // Shift, scale, shift back scales about centre; with centre (2, 2) and factor 2, an end at (3,
    // 2) goes to (1, 0), then (2, 0), then (4, 2).
    m_side.Move(-centre.x, -centre.y);
    m_side.Scale(factor);
    m_side.Move(centre.x, centre.y);
    SetSide(m_side.GetStartPoint(), m_side.GetEndPoint());
}

QString CEntPolygon::PropertiesText() const
{
    QString text = QStringLiteral(" ") + GetKindName() + QStringLiteral(" Properties\n")
                   + QStringLiteral(" Type:  Polygon. \n") + QStringLiteral(" StartPt: (")
                   + m_side.GetStartPoint().ToString() + QStringLiteral(")\n") + QStringLiteral(" Length of a Side: ")
                   + FormatLength(m_side.GetLength()) + QStringLiteral("\n") + QStringLiteral(" NoOfSides: ")
                   + FormatPaddedInt(m_sideCount) + QStringLiteral("\n") + CEntity::PropertiesText();
    static const QRegularExpression trailingSpace(QStringLiteral("\\s+$"));
    text.remove(trailingSpace);
    return text;
}

int CEntPolygon::GetEditPoints(std::vector<CPoint2D>& points) const
{
    points = {m_side.GetStartPoint(), m_side.GetEndPoint()};
    return int(points.size());
}

void CEntPolygon::SetEditPoints(const std::vector<CPoint2D>& points, int /*index*/)
{
    // The index is ignored: both ends are always taken from the first two points, and fewer than
    // two points change nothing.
    if (points.size() >= 2)
        SetSide(points[0], points[1]);
}

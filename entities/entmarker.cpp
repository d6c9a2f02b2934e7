/*
 * Implements the point marker: its position is the entity's reference point, its extents a
 * minimum-size box about that point, and its square is sized in pixels converted to drawing
 * length, so it keeps one screen size at every zoom. Markers with the ids 5 to 8 also get a digit
 * label placed by CORNER_LABELS, and ReferenceIndexToMarkerId maps a corner index to that id.
 */
#include "entities/entmarker.h"

#include "entities/scaleddc.h"
#include "entities/snapcollector.h"

#include <QRegularExpression>

IMPLEMENT_SERIAL(CEntMarker, 1)

namespace {
constexpr COLORREF MARKER_FILL = RGB(255, 0, 0);
// The marker's half size in device pixels.
constexpr int MARKER_PIXELS = 4;

struct CornerLabel {
    int markerId;
    const char* text;
    // The label's anchor from the marker point, in half sizes of the marker.
    double dx, dy;
};
// With h the half size, id 6 puts its "2" at (x - 3h, y - 3h), below and left of the square, while
// id 8 puts its "4" at (x + h, y + h).
constexpr CornerLabel CORNER_LABELS[] = {
    {5, "1", -3.0, 1.0},
    {6, "2", -3.0, -3.0},
    {7, "3", 1.0, -3.0},
    {8, "4", 1.0, 1.0},
};
} // namespace

CEntMarker::CEntMarker() : CEntity(KIND_MARKER) {}

CEntMarker::CEntMarker(const CPoint2D& point, int markerId)
    : CEntity(KIND_MARKER), m_markerId(std::uint16_t(markerId))
{
    StoreRefPoint(point);
    RecalcExtents();
}

CEntMarker::CEntMarker(const CEntMarker& other)
    : CEntity(other), m_value(other.m_value), m_markerId(other.m_markerId)
{
    RecalcExtents();
}

void CEntMarker::Serialize(CArchive& archive)
{
    CEntity::Serialize(archive);
    if (archive.IsStoring())
        archive << m_value << m_markerId;
    else
        archive >> m_value >> m_markerId;
}

std::unique_ptr<CEntity> CEntMarker::Clone() const { return std::make_unique<CEntMarker>(*this); }

void CEntMarker::Draw(CDeviceContext& dc) const
{
    CScaledDC scaled(dc);
    // The length that four pixels cover at the current scale; the square is 2h wide, whatever the
    // zoom.
    const double h = scaled.PixelsToLength(MARKER_PIXELS);
    const CPoint2D p = GetRefPoint();
    const CPenSelection pen(dc, MakePen(dc));
    scaled.FillRect(CBox2D(p.x - h, p.y - h, p.x + h, p.y + h), MARKER_FILL);
    // Only the entry whose id matches draws its label, so an ordinary marker (id 0) gets none.
    for (const CornerLabel& label : CORNER_LABELS) {
        if (label.markerId == m_markerId)
            scaled.TextOut(p.x + label.dx * h, p.y + label.dy * h, QString::fromLatin1(label.text));
    }
}

void CEntMarker::RecalcExtents()
{
    const CPoint2D p = GetRefPoint();
    // A box of zero size at the point, which EnsureMinExtents then widens so that the marker can
    // still be picked.
    SetExtents(CBox2D(p, p));
    EnsureMinExtents();
}

CPoint2D CEntMarker::NearestPoint(const CPoint2D& point, double& distance) const
{
    // The marker is a single point, so the nearest point is always that point and the distance is
    // measured to it.
    distance = Distance(point, GetRefPoint());
    return GetRefPoint();
}

void CEntMarker::Move(double dx, double dy)
{
    CEntity::Move(dx, dy);
    Update();
}

QString CEntMarker::PropertiesText() const
{
    QString text = QStringLiteral(" Marker. \n") + QStringLiteral(" Pt: (") + GetRefPoint().ToString()
                   + QStringLiteral(")\n") + CEntity::PropertiesText();
    static const QRegularExpression trailingSpace(QStringLiteral("\\s+$"));
    text.remove(trailingSpace);
    return text;
}

bool CEntMarker::Snap(CSnapCollector& collector, int kind) const
{
    // Only the point snap offers the point; any other kind answers false without calling the
    // collector.
    return kind == SNAP_POINT && collector.Offer(GetRefPoint(), kind);
}

// Index 2 gives 7; 4 or -1 give -1.
int ReferenceIndexToMarkerId(int index) { return index >= 0 && index <= 3 ? index + 5 : -1; }

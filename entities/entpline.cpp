/*
 * Implements the polyline entity, which owns one contour of line and arc segments and holds none
 * only before loading. Each geometric edit changes the contour in place and then goes through
 * GeometryChanged, which makes the first segment's start the reference point and calls Update.
 * GetEditPoints lists the edit points, and LocateEditPoint maps an index back to a segment and a
 * role by walking the segments in the same order, which SetEditPoints relies on. Break and trim
 * yield contour parts that AppendPieces turns into new entities, and CreateEntityFromContour makes
 * a single-segment part a line or arc entity.
 */
#include "entities/entpline.h"

#include "entities/dxfcontourwriter.h"
#include "entities/entarc.h"
#include "entities/entline.h"
#include "entities/scaleddc.h"
#include "entities/segmententity.h"
#include "entities/snapcollector.h"
#include "foundation/numbertext.h"
#include "foundation/tolerance.h"
#include "foundation/units.h"
#include "geometry/arc2d.h"
#include "geometry/contour2d.h"
#include "geometry/extendedintersect.h"
#include "platform/resources.h"
#include "resources/stringids.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>

IMPLEMENT_SERIAL(CEntPline, 1)

namespace {
// Crossings of a trim, with their contour parameters on the trimmed chain.
struct Crossing {
    CPoint2D point;
    double t = 0.0;
};

// A copy of the chain, also of an empty one.
std::unique_ptr<CContour2D> CopyOf(const CContour2D& contour)
{
    // Clone may give null, and an empty contour is returned then, so a copy of an existing chain
    // is never null.
    std::unique_ptr<CContour2D> copy = contour.Clone();
    return copy ? std::move(copy) : std::make_unique<CContour2D>();
}

Crossing NearestOn(const CContour2D& contour, const CPoint2D& p)
{
    Crossing crossing;
    // GetNearestPoint fills t with the contour parameter, which DoTrim treats as 0 at the chain's
    // start and as the segment count at its end.
    crossing.point = contour.GetNearestPoint(p, crossing.t);
    return crossing;
}
} // namespace

// Leaves the contour null; loading in Serialize then creates one.
CEntPline::CEntPline() : CEntity(KIND_PLINE) {}

CEntPline::CEntPline(std::unique_ptr<CContour2D> contour) : CEntity(KIND_PLINE), m_contour(std::move(contour))
{
    // Stores the first start as the reference point and refreshes derived data.
    GeometryChanged();
}

// The contour is deep-copied so the two entities never share segments; only the extents are
// recomputed here.
CEntPline::CEntPline(const CEntPline& other)
    : CEntity(other), m_contour(other.m_contour ? CopyOf(*other.m_contour) : nullptr)
{
    RecalcExtents();
}

CEntPline::~CEntPline() = default;

void CEntPline::Serialize(CArchive& archive)
{
    CEntity::Serialize(archive);
    if (archive.IsStoring()) {
        // Without a contour an empty contour record is written, so every stored polyline has one
        // to read back.
        if (m_contour)
            m_contour->Serialize(archive);
        else
            CContour2D().Serialize(archive);
        return;
    }
    // Loading always leaves a contour, possibly an empty one.
    auto contour = std::make_unique<CContour2D>();
    contour->Serialize(archive);
    m_contour = std::move(contour);
}

std::unique_ptr<CEntity> CEntPline::Clone() const { return std::make_unique<CEntPline>(*this); }

void CEntPline::Draw(CDeviceContext& dc) const
{
    // Nothing is drawn without segments, which also keeps GetFirst off an empty chain.
    if (m_contour == nullptr || m_contour->GetCount() == 0)
        return;
    const CPenSelection pen(dc, MakePen(dc));
    CScaledDC scaled(dc);
    // Only end points are drawn to, so the chain is taken to be joined, each segment starting
    // where the one before ends.
    const CPoint2D start = m_contour->GetFirst()->GetStartPoint();
    scaled.MoveTo(start.x, start.y);
    for (int i = 0; i < m_contour->GetCount(); ++i) {
        const CCurve2D* segment = m_contour->GetAt(i);
        if (segment->GetKind() == CURVE_ARC) {
            const auto* arc = static_cast<const CArc2D*>(segment);
            const CPoint2D centre = arc->GetCentre();
            // An arc is drawn from its centre, radius, start angle and included angle, starting
            // from the pen's current position.
            scaled.Arc(centre.x, centre.y, arc->GetRadius(), arc->GetStartAngle(), arc->GetIncludedAngle());
        } else {
            const CPoint2D end = segment->GetEndPoint();
            scaled.LineTo(end.x, end.y);
        }
    }
}

void CEntPline::RecalcExtents()
{
    if (m_contour == nullptr) {
        CEntity::RecalcExtents();
        return;
    }
    // The contour's area is renewed here too, because PropertiesText reads it for a closed chain.
    m_contour->RecalcExtents();
    m_contour->ComputeArea();
    SetExtents(m_contour->GetExtents());
    // A degenerate chain still gets a box of at least 2 by 2.
    EnsureMinExtents();
}

CPoint2D CEntPline::NearestPoint(const CPoint2D& point, double& distance) const
{
    if (m_contour == nullptr)
        return CEntity::NearestPoint(point, distance);
    // The contour parameter is not needed here.
    double parameter = 0.0;
    const CPoint2D nearest = m_contour->GetNearestPoint(point, parameter);
    distance = Distance(point, nearest);
    return nearest;
}

void CEntPline::Move(double dx, double dy)
{
    CEntity::Move(dx, dy);
    // Transform with angle 0 is a pure shift by (dx, dy).
    if (m_contour)
        m_contour->Transform(0.0, dx, dy);
    GeometryChanged();
}

void CEntPline::Rotate(double angle, const CPoint2D& centre)
{
    if (m_contour == nullptr)
        return;
    // The rotation in Transform is taken about the origin, so the chain is shifted to put centre
    // at the origin, turned, and shifted back; for centre (10, 5) the shifts are (-10, -5) and
    // then (10, 5).
    m_contour->Transform(0.0, -centre.x, -centre.y);
    m_contour->Transform(angle, 0.0, 0.0);
    m_contour->Transform(0.0, centre.x, centre.y);
    GeometryChanged();
}

void CEntPline::Mirror(double axisAngle)
{
    if (m_contour == nullptr)
        return;
    // Box centre before mirroring; after the mirror and Update the chain is moved back so this
    // centre stays where it was.
    const CPoint2D before = GetCenter();
    // IsZero compares within the tolerance; an axis of 0 or 90 degrees picks the direction, and
    // any other returns before anything changes.
    if (IsZero(axisAngle))
        m_contour->Mirror(true);
    else if (IsZero(axisAngle - 90.0))
        m_contour->Mirror(false);
    else
        return;
    // Update renews the extents so that GetCenter reports the mirrored box.
    Update();
    const CPoint2D after = GetCenter();
    // Move also runs GeometryChanged for the new start point.
    Move(before.x - after.x, before.y - after.y);
}

void CEntPline::Scale(const CPoint2D& centre, double factor)
{
    if (m_contour == nullptr)
        return;
    m_contour->Scale(centre, factor);
    GeometryChanged();
}

QString CEntPline::PropertiesText() const
{
    // Without a contour the text shows 0 segments and length 0.
    const int count = m_contour ? m_contour->GetCount() : 0;
    const double length = m_contour ? m_contour->GetLength() : 0.0;
    QString text = QStringLiteral(" ") + GetKindName() + QStringLiteral(" Properties\n") + QStringLiteral(" NoSegs: ")
                   + FormatPaddedInt(count) + QStringLiteral("\n") + QStringLiteral(" Length: ") + FormatLength(length)
                   + QStringLiteral("\n");
    if (m_contour && m_contour->IsClosed())
        text += QStringLiteral(" Area: ") + FormatArea(std::fabs(m_contour->GetArea())) + QStringLiteral("\n");
    text += CEntity::PropertiesText();
    // Strips all trailing whitespace, including the final newline of the text.
    static const QRegularExpression trailingSpace(QStringLiteral("\\s+$"));
    text.remove(trailingSpace);
    return text;
}

bool CEntPline::Snap(CSnapCollector& collector, int kind) const
{
    if (m_contour == nullptr || m_contour->GetCount() == 0)
        return false;
    const CPoint2D cursor = collector.GetCursorPoint();
    CPoint2D point;
    double parameter = 0.0;
    switch (kind) {
    case SNAP_ENDPOINT:
        // Endpoint snapping offers the chain vertex nearest the cursor.
        point = m_contour->GetNearestVertex(cursor);
        break;
    case SNAP_MIDPOINT:
        point = m_contour->GetNearestMidPoint(cursor);
        break;
    case SNAP_PERPENDICULAR:
        // Perpendicular snapping offers the nearest point on the chain; its parameter is unused.
        point = m_contour->GetNearestPoint(cursor, parameter);
        break;
    default:
        // Other snap kinds offer nothing.
        return false;
    }
    return collector.Offer(point, kind);
}

bool CEntPline::WriteDxf(CDxfContourWriter& writer, int layerIndex) const
{
    if (m_contour)
        writer.WriteContour(*m_contour, layerIndex);
    // Reports success even when there was no contour to write.
    return true;
}

int CEntPline::Explode(EntityList& pieces) const
{
    if (m_contour == nullptr)
        return 0;
    for (int i = 0; i < m_contour->GetCount(); ++i) {
        // Each segment becomes its own line or arc entity with this entity's properties; the
        // return value is the segment count.
        std::unique_ptr<CEntity> piece = CreateEntityFromSegment(*m_contour->GetAt(i));
        piece->CopyProperties(*this);
        pieces.push_back(std::move(piece));
    }
    return m_contour->GetCount();
}

int CEntPline::GetEditPoints(std::vector<CPoint2D>& points) const
{
    // Cleared first, so a null contour yields an empty list.
    points.clear();
    if (m_contour == nullptr)
        return 0;
    for (int i = 0; i < m_contour->GetCount(); ++i) {
        const CCurve2D* segment = m_contour->GetAt(i);
        points.push_back(segment->GetStartPoint());
        // Per segment, the start comes first and then, for an arc, its middle; an open
        // line-then-arc chain gives the line start, arc start, arc middle and arc end, four
        // points.
        if (segment->GetKind() == CURVE_ARC)
            points.push_back(segment->GetMidPoint());
    }
    // A closed chain's last end equals its first start, so only an open chain lists it.
    if (m_contour->GetCount() > 0 && !m_contour->IsClosed())
        points.push_back(m_contour->GetLast()->GetEndPoint());
    return int(points.size());
}

void CEntPline::LocateEditPoint(int index, int& segment, EditPointRole& role) const
{
    const int count = m_contour ? m_contour->GetCount() : 0;
    // counter is the edit index of segment j's start; a line uses one index and an arc two (its
    // start and middle).
    int counter = 0;
    for (int j = 0; j < count; ++j) {
        segment = j;
        if (counter == index) {
            role = EditPointRole::Start;
            return;
        }
        if (m_contour->GetAt(j)->GetKind() != CURVE_ARC) {
            ++counter;
        } else if (counter + 1 == index) {
            role = EditPointRole::ArcMiddle;
            return;
        } else {
            counter += 2;
        }
    }
    // An index past every start and middle is the end of the last segment; for a line then an arc,
    // 0 is segment 0 Start, 1 segment 1 Start, 2 segment 1 ArcMiddle, and 3 falls through to
    // segment 1 End.
    segment = count - 1;
    role = EditPointRole::End;
}

void CEntPline::SetEditPoints(const std::vector<CPoint2D>& points, int index)
{
    // Needs at least one segment and an index inside points.
    if (m_contour == nullptr || m_contour->GetCount() == 0 || index < 0 || std::size_t(index) >= points.size())
        return;
    const CPoint2D p = points[std::size_t(index)];
    int j = 0;
    EditPointRole role = EditPointRole::Start;
    LocateEditPoint(index, j, role);
    CCurve2D* segment = m_contour->GetAt(j);
    switch (role) {
    case EditPointRole::Start: {
        // The segment ending at this start is the one before it, or for the first segment of a
        // closed chain the last one; its end moves too so the chain stays joined.
        CCurve2D* before = j > 0 ? m_contour->GetAt(j - 1) : (m_contour->IsClosed() ? m_contour->GetLast() : nullptr);
        segment->SetStartPoint(p);
        if (before != nullptr)
            before->SetEndPoint(p);
        break;
    }
    case EditPointRole::ArcMiddle: {
        // The arc is rebuilt through three points, keeping its ends, with the new point as its
        // middle.
        auto* arc = static_cast<CArc2D*>(segment);
        *arc = CArc2D(arc->GetStartPoint(), p, arc->GetEndPoint());
        break;
    }
    case EditPointRole::End:
        // Reached only past the last start, that is, for the final end of an open chain.
        segment->SetEndPoint(p);
        break;
    }
    GeometryChanged();
}

bool CEntPline::GetAttribute(const QString& name, double& value) const
{
    // Only the localized length name is recognised; any other name, or no contour, gives false.
    if (m_contour == nullptr || name != LoadString(IDS_LENGTH))
        return false;
    value = m_contour->GetLength();
    return true;
}

void CEntPline::SetCutStart(const CPoint2D& point)
{
    // Only a closed chain has a start that can move.
    if (m_contour == nullptr || !m_contour->IsClosed())
        return;
    CurveArray reordered;
    // When SplitAt succeeds, the segments it put in reordered come first and those left in the
    // contour follow, and the whole list is added back; otherwise the chain is unchanged but still
    // refreshed.
    if (m_contour->SplitAt(point, reordered)) {
        for (auto& segment : m_contour->RemoveAll())
            reordered.push_back(std::move(segment));
        for (auto& segment : reordered)
            m_contour->Add(std::move(segment));
    }
    GeometryChanged();
}

void CEntPline::Smooth(double tolerance)
{
    if (m_contour == nullptr)
        return;
    // Works on a clone, so a failed clone leaves the chain untouched.
    std::unique_ptr<CContour2D> smoothed = m_contour->Clone();
    if (smoothed == nullptr)
        return;
    smoothed->Smooth(tolerance);
    smoothed->Simplify(2.0 * tolerance);
    SetContour(std::move(smoothed));
}

void CEntPline::SetContour(std::unique_ptr<CContour2D> contour)
{
    m_contour = std::move(contour);
    GeometryChanged();
}

// Callers get a copy, never the owned contour; null without one.
std::unique_ptr<CContour2D> CEntPline::MakeContour() const { return m_contour ? m_contour->Clone() : nullptr; }

bool CEntPline::DoBreak(const CPoint2D& first, const CPoint2D& second, EntityList& pieces) const
{
    if (m_contour == nullptr)
        return false;
    ContourArray remaining;
    // Returns true whenever there is a contour, even when Break yields no parts.
    m_contour->Break(first, second, remaining, false);
    AppendPieces(remaining, pieces);
    return true;
}

void CEntPline::DoTrim(const CEntity& boundary, const CPoint2D& pick, EntityList& pieces) const
{
    if (m_contour == nullptr || m_contour->GetCount() == 0)
        return;
    // foot is the pick projected onto the chain, with its parameter; the part that runs through it
    // is the one removed.
    const Crossing foot = NearestOn(*m_contour, pick);
    const std::unique_ptr<CContour2D> edge = CreateContour(boundary);
    if (edge == nullptr)
        return;
    std::vector<CPoint2D> crossings;
    // No crossing with the boundary means nothing to trim.
    if (IntersectContours(*m_contour, *edge, crossings) == 0)
        return;

    // The cut runs from the nearest crossing before the pick to the nearest one after it,
    // or to the chain's ends where there is none.
    const int n = m_contour->GetCount();
    // The defaults are the chain's ends, at t 0 and t n.
    Crossing a{m_contour->GetFirst()->GetStartPoint(), 0.0};
    Crossing b{m_contour->GetLast()->GetEndPoint(), double(n)};
    std::optional<Crossing> highest;
    std::optional<Crossing> lowest;
    // For each crossing, a keeps the largest t below the foot, b the smallest above it, highest
    // the largest above it and lowest the smallest below it.
    for (const CPoint2D& point : crossings) {
        const Crossing c{point, NearestOn(*m_contour, point).t};
        if (c.t < foot.t && c.t > a.t)
            a = c;
        if (c.t > (highest ? highest->t : foot.t))
            highest = c;
        if (c.t > foot.t && c.t < b.t)
            b = c;
        if (c.t < (lowest ? lowest->t : foot.t))
            lowest = c;
    }
    // On a closed chain a cut without a crossing on one side wraps over the start to the
    // farthest crossing on the other side.
    if (m_contour->IsClosed()) {
        // Example: a closed chain of 4 segments, crossings at t 1 and 1.5, and a pick at t 3 give
        // a = 1.5, while b finds nothing above and wraps to lowest, 1, so the cut runs from 1.5
        // over the start to 1.
        if (IsZero(a.t) && highest)
            a = *highest;
        if (IsZero(b.t - n) && lowest)
            b = *lowest;
    }
    // Bounds that coincide, as with a single crossing on a closed chain, fall back to the first
    // and last crossings listed.
    if (a.t == b.t) {
        a = NearestOn(*m_contour, crossings.front());
        b = NearestOn(*m_contour, crossings.back());
    }
    // Cut at a single point, a closed chain has no part bounded on both sides of the
    // pick: the whole loop would go, so the trim leaves it alone.
    if (m_contour->IsClosed() && IsEqual(a.t, b.t))
        return;

    ContourArray parts;
    m_contour->Break(a.point, b.point, parts, true);
    // Drops the part that holds the foot; the remaining parts become the pieces.
    std::erase_if(parts, [&](const auto& part) { return part->IsPointOn(foot.point); });
    AppendPieces(parts, pieces);
}

void CEntPline::GeometryChanged()
{
    // An empty chain has no start to store, but Update still runs.
    if (m_contour && m_contour->GetCount() > 0)
        StoreRefPoint(m_contour->GetFirst()->GetStartPoint());
    Update();
}

void CEntPline::AppendPieces(ContourArray& contours, EntityList& pieces) const
{
    for (auto& contour : contours) {
        // Each contour is moved out, which leaves null entries in contours.
        std::unique_ptr<CEntity> piece = CreateEntityFromContour(std::move(contour));
        piece->CopyProperties(*this);
        pieces.push_back(std::move(piece));
    }
}

std::unique_ptr<CEntity> CreateEntityFromContour(std::unique_ptr<CContour2D> contour)
{
    if (contour == nullptr)
        return nullptr;
    // A single segment becomes a line or arc entity made from it, and the contour is released when
    // the function returns.
    if (contour->GetCount() == 1)
        return CreateEntityFromSegment(*contour->GetFirst());
    return std::make_unique<CEntPline>(std::move(contour));
}

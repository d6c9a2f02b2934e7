/*
 * Implements the entity operations shared by line and arc entities on top of their single segment,
 * reached through the Segment accessors. Subclasses supply the drawing, extents, rotation and
 * mirroring for their kind of segment. Each geometric edit changes the segment and then calls
 * GeometryChanged, which puts the reference point back on the start point and runs Update. Break
 * turns the remaining segments back into entities through CreateEntityFromSegment. Trim and DXF
 * export wrap the segment in a one-segment contour.
 */
#include "entities/segmententity.h"

#include "entities/dxfcontourwriter.h"
#include "entities/entarc.h"
#include "entities/entline.h"
#include "entities/entpline.h"
#include "entities/scaleddc.h"
#include "entities/snapcollector.h"
#include "foundation/tolerance.h"
#include "geometry/arc2d.h"
#include "geometry/contour2d.h"
#include "geometry/line2d.h"

void CSegmentEntity::Serialize(CArchive& archive)
{
    CEntity::Serialize(archive);
    // No kind word is written, so reading relies on Segment() already having the right class for
    // this entity.
    Segment().Serialize(archive);
}

void CSegmentEntity::Draw(CDeviceContext& dc) const
{
    const CPenSelection pen(dc, MakePen(dc));
    CScaledDC scaled(dc);
    DrawSegment(scaled);
}

void CSegmentEntity::RecalcExtents()
{
    SetExtents(SegmentExtents());
    EnsureMinExtents();
}

CPoint2D CSegmentEntity::NearestPoint(const CPoint2D& point, double& distance) const
{
    const CPoint2D nearest = Segment().GetNearestPoint(point);
    distance = Distance(point, nearest);
    return nearest;
}

CPoint2D CSegmentEntity::MirroredPoint(CPoint2D p, bool aboutX)
{
    // The axes run through the origin, not through a centre; Mirror moves the result back
    // afterwards.
    if (aboutX)
        p.MirrorAboutXAxis();
    else
        p.MirrorAboutYAxis();
    return p;
}

void CSegmentEntity::GeometryChanged()
{
    // Read after the change, so Move, Rotate and Scale all leave the reference point on the new
    // start point.
    StoreRefPoint(Segment().GetStartPoint());
    Update();
}

void CSegmentEntity::Move(double dx, double dy)
{
    CEntity::Move(dx, dy);
    Segment().Move(dx, dy);
    GeometryChanged();
}

void CSegmentEntity::Rotate(double angle, const CPoint2D& centre)
{
    RotateSegment(angle, centre);
    GeometryChanged();
}

void CSegmentEntity::Mirror(double axisAngle)
{
    const CPoint2D before = GetCenter();
    // The segment mirrors across an axis through the origin, which also shifts it; when the
    // segment does not change, nothing more is done.
    if (!MirrorSegment(IsZero(axisAngle)))
        return;
    // Update comes first so that GetCenter reads the mirrored extents.
    Update();
    const CPoint2D after = GetCenter();
    // Move shifts the segment back so the mirror happens in place. A centre at (10, 5) mirrored
    // about the x axis lies at (10, -5), so the move is (0, 10).
    Move(before.x - after.x, before.y - after.y);
}

void CSegmentEntity::Scale(const CPoint2D& centre, double factor)
{
    // Shifting the centre to the origin, scaling, then shifting back scales about the centre. With
    // centre (2, 0), point (4, 0) and factor 3, the point goes to (2, 0), then (6, 0), then (8,
    // 0).
    Segment().Move(-centre.x, -centre.y);
    Segment().Scale(factor);
    Segment().Move(centre.x, centre.y);
    GeometryChanged();
}

bool CSegmentEntity::Snap(CSnapCollector& collector, int kind) const
{
    const CPoint2D cursor = collector.GetCursorPoint();
    CPoint2D point;
    switch (kind) {
    case SNAP_ENDPOINT:
        // Endpoint and perpendicular snaps depend on the cursor; midpoint and centre snaps ignore
        // it.
        point = Segment().GetNearerEnd(cursor);
        break;
    case SNAP_MIDPOINT:
        point = Segment().GetMidPoint();
        break;
    case SNAP_CENTRE:
        // Centre snaps apply only to arcs. A line answers false here, as does any snap kind not
        // listed.
        if (Segment().GetKind() != CURVE_ARC)
            return false;
        point = static_cast<const CArc2D&>(Segment()).GetCentre();
        break;
    case SNAP_PERPENDICULAR:
        point = Segment().GetNearestPoint(cursor);
        break;
    default:
        return false;
    }
    return collector.Offer(point, kind);
}

bool CSegmentEntity::WriteDxf(CDxfContourWriter& writer, int layerIndex) const
{
    writer.WriteContour(CContour2D(Segment().Clone()), layerIndex);
    return true;
}

bool CSegmentEntity::DoBreak(const CPoint2D& first, const CPoint2D& second, EntityList& pieces) const
{
    CurveArray remaining;
    Segment().Break(first, second, remaining);
    for (const auto& segment : remaining) {
        // Each remaining segment becomes a new line or arc entity with this entity's properties;
        // true is answered even when nothing remains.
        std::unique_ptr<CEntity> piece = CreateEntityFromSegment(*segment);
        piece->CopyProperties(*this);
        pieces.push_back(std::move(piece));
    }
    return true;
}

void CSegmentEntity::DoTrim(const CEntity& boundary, const CPoint2D& pick, EntityList& pieces) const
{
    // Trim goes through a temporary polyline built from a one-segment contour, so line and arc
    // trims share the polyline's logic.
    CEntPline chain(MakeContour());
    chain.CopyProperties(*this);
    chain.Trim(boundary, pick, pieces);
}

std::unique_ptr<CContour2D> CSegmentEntity::MakeContour() const
{
    auto contour = std::make_unique<CContour2D>(Segment().Clone());
    contour->RecalcExtents();
    return contour;
}

std::unique_ptr<CEntity> CreateEntityFromSegment(const CCurve2D& segment)
{
    // Any segment that is not an arc becomes a line from its start point to its end point.
    if (segment.GetKind() == CURVE_ARC)
        return std::make_unique<CEntArc>(static_cast<const CArc2D&>(segment));
    return std::make_unique<CEntLine>(segment.GetStartPoint(), segment.GetEndPoint());
}

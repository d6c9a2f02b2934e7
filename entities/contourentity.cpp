/*
 * Draws a contour, snaps to it and explodes it, each by walking its segments in order. Drawing
 * moves once to the first segment's start. Each segment then continues from where the previous one
 * ended: arcs go through the context's Arc, and every other kind is drawn as a line to its end
 * point. Exploding turns each segment into an entity that carries the source's properties.
 */
#include "entities/contourentity.h"

#include "entities/scaleddc.h"
#include "entities/segmententity.h"
#include "entities/snapcollector.h"
#include "geometry/arc2d.h"
#include "geometry/contour2d.h"

void DrawContour(CScaledDC& dc, const CContour2D& contour)
{
    if (contour.GetCount() == 0)
        return;
    const CPoint2D start = contour.GetFirst()->GetStartPoint();
    // Only this move is needed, because every segment begins where the previous one ended.
    dc.MoveTo(start.x, start.y);
    for (int i = 0; i < contour.GetCount(); ++i) {
        const CCurve2D* segment = contour.GetAt(i);
        if (segment->GetKind() == CURVE_ARC) {
            const auto* arc = static_cast<const CArc2D*>(segment);
            const CPoint2D centre = arc->GetCentre();
            dc.Arc(centre.x, centre.y, arc->GetRadius(), arc->GetStartAngle(), arc->GetIncludedAngle());
        } else {
            const CPoint2D end = segment->GetEndPoint();
            dc.LineTo(end.x, end.y);
        }
    }
}

bool SnapContour(CSnapCollector& collector, const CContour2D& contour, int kind)
{
    if (contour.GetCount() == 0)
        return false;
    const CPoint2D cursor = collector.GetCursorPoint();
    double parameter = 0.0;
    switch (kind) {
    case SNAP_ENDPOINT:
        return collector.Offer(contour.GetNearestVertex(cursor), kind);
    case SNAP_MIDPOINT:
        return collector.Offer(contour.GetNearestMidPoint(cursor), kind);
    case SNAP_PERPENDICULAR:
        return collector.Offer(contour.GetNearestPoint(cursor, parameter), kind);
    default:
        return false;
    }
}

void ExplodeContour(const CContour2D& contour, const CEntity& source, EntityList& pieces)
{
    for (int i = 0; i < contour.GetCount(); ++i) {
        std::unique_ptr<CEntity> piece = CreateEntityFromSegment(*contour.GetAt(i));
        // Each piece is given the source's layer and properties before it joins the list.
        piece->CopyProperties(source);
        pieces.push_back(std::move(piece));
    }
}

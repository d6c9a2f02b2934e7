/*
 * Grows a traced path along a layer's polylines, drawing only each new segment with exclusive-or
 * so that earlier segments stay on the image.
 */
#include "view/bands/traceband.h"

#include "entities/entity.h"
#include "entities/layer.h"
#include "entities/scaleddc.h"

CTraceBand::CTraceBand(const CPoint2D& base, CKestrovaView& view, double minimumStep, const CLayer& layer)
    : CRubberBand(base, view), m_minimumStep(minimumStep), m_layer(layer), m_traced{base}, m_lastCursor(base)
{
}

void CTraceBand::DragTo(const CPoint2D& cursor)
{
    // A STARTED band, or a cursor that already traced the last point, draws nothing.
    if (cursor.IsEqual(m_lastCursor) || m_state == STARTED)
        return;
    DrawTrace(cursor);
}

bool CTraceBand::TraceTo(const CPoint2D& cursor)
{
    const CEntity* polyline = m_layer.FindNearestEntity(cursor, KIND_PLINE, true);
    if (polyline == nullptr)
        return false;
    double distance = 0.0;
    const CPoint2D nearest = polyline->NearestPoint(cursor, distance);
    // Squared distances spare a square root: with a step of 2, a point 1.5 away (2.25 < 4) is
    // refused.
    if (DistanceSquared(m_traced.back(), nearest) < m_minimumStep * m_minimumStep)
        return false;
    m_traced.push_back(nearest);
    return true;
}

void CTraceBand::DrawTrace(const CPoint2D& cursor)
{
    if (!TraceTo(cursor))
        return;
    // The last cursor changes only when a point is traced, so a position that traced nothing is
    // tried again on the next move.
    m_lastCursor = cursor;
    // The base point is traced first, so after a successful TraceTo there are at least two points.
    const CPoint2D from = m_traced[m_traced.size() - 2];
    const CPoint2D to = m_traced.back();
    DrawXor(WHITE, [&](CDeviceContext& dc) {
        CScaledDC scaled(dc);
        scaled.MoveTo(from.x, from.y);
        scaled.LineTo(to.x, to.y);
    });
}

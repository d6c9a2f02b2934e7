/*
 * Shows the held entities displaced to the cursor by shifting the context's viewport origin,
 * drawing them highlighted, then restoring the origin.
 */
#include "view/bands/dragselectionband.h"

#include "entities/scaleddc.h"

void CDragSelectionBand::DrawFigure(CDeviceContext& dc, const CPoint2D& cursor) const
{
    // The model displacement, converted to device units, gives the pixel shift.
    const QSize shift = CScaledDC(dc).PointToDevice(CPoint2D(cursor.x - m_base.x, cursor.y - m_base.y));
    // Model y grows upwards, device y downwards.
    const QPoint origin = dc.GetViewportOrg();
    dc.SetViewportOrg(origin.x() + shift.width(), origin.y() - shift.height());
    for (const CEntity* entity : m_entities)
        entity->DrawHighlighted(dc);
    // Restoring the origin keeps later drawing through this context in place.
    dc.SetViewportOrg(origin.x(), origin.y());
}

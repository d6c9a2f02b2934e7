/*
 * Draws the rubber segment straight from the base point to the cursor.
 */
#include "view/bands/displacementband.h"

#include "entities/scaleddc.h"

void CDisplacementBand::DrawFigure(CDeviceContext& dc, const CPoint2D& cursor) const
{
    CScaledDC scaled(dc);
    scaled.MoveTo(m_base.x, m_base.y);
    scaled.LineTo(cursor.x, cursor.y);
}

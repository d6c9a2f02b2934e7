/*
 * Draws the band's rectangle from the base point to the cursor, scaled to the context.
 */
#include "view/bands/rectangleband.h"

#include "entities/scaleddc.h"

void CRectangleBand::DrawFigure(CDeviceContext& dc, const CPoint2D& cursor) const
{
    CScaledDC(dc).Rectangle(m_base.x, m_base.y, cursor.x, cursor.y);
}

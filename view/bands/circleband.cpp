/*
 * Draws the rubber circle centred on the base point, with the cursor's distance as its radius.
 */
#include "view/bands/circleband.h"

#include "entities/scaleddc.h"

void CCircleBand::DrawFigure(CDeviceContext& dc, const CPoint2D& cursor) const
{
    CScaledDC(dc).Arc(m_base.x, m_base.y, Distance(m_base, cursor), 0.0, 360.0);
}

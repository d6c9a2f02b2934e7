/*
 * Draws the rubber arc, or the whole circle, through the first point, the second point and the
 * cursor. It refuses cursor points that coincide with either given point.
 */
#include "view/bands/arc3pointband.h"

#include "entities/scaleddc.h"
#include "geometry/arc2d.h"

void CArc3PointBand::DrawFigure(CDeviceContext& dc, const CPoint2D& cursor) const
{
    const CArc2D arc(m_base, m_second, cursor);
    const CPoint2D centre = arc.GetCentre();
    // A full circle sweeps 360 degrees from the arc's start angle; otherwise only the arc's
    // included angle is drawn.
    CScaledDC(dc).Arc(centre.x, centre.y, arc.GetRadius(), arc.GetStartAngle(),
                      m_fullCircle ? 360.0 : arc.GetIncludedAngle());
}

bool CArc3PointBand::IsRefused(const CPoint2D& cursor) const
{
    return cursor.IsEqual(m_base) || cursor.IsEqual(m_second);
}

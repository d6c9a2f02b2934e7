#include "view/bands/lineband.h"

#include "entities/scaleddc.h"

namespace {
// How far the line of a THROUGH band reaches, in distances from the base point to the
// cursor.
constexpr double THROUGH_REACH = 10.0;

CPoint2D Along(const CPoint2D& base, const CPoint2D& cursor, double t)
{
    return CPoint2D(base.x + t * (cursor.x - base.x), base.y + t * (cursor.y - base.y));
}
} // namespace

void CLineBand::Restart(int how, const CPoint2D& point)
{
    CFigureBand::Restart(how, point);
    if (m_state == STARTED)
        DrawMarker(point);
}

void CLineBand::DrawFigure(CDeviceContext& dc, const CPoint2D& cursor) const
{
    CPoint2D from = m_base;
    CPoint2D to = cursor;
    if (m_mode == THROUGH) {
        from = Along(m_base, cursor, -THROUGH_REACH);
        to = Along(m_base, cursor, THROUGH_REACH);
    } else if (m_mode == MIRRORED) {
        from = cursor;
        to = Along(m_base, cursor, -1.0);
    }
    CScaledDC scaled(dc);
    scaled.MoveTo(from.x, from.y);
    scaled.LineTo(to.x, to.y);
}

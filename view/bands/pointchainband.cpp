/*
 * Draws an XOR rubber segment from the last chained point to the cursor; adding a point starts a
 * fresh segment and leaves the old one drawn.
 */
#include "view/bands/pointchainband.h"

#include "entities/scaleddc.h"

void CPointChainBand::DragTo(const CPoint2D& cursor)
{
    // Nothing is drawn before the first point, nor while the band is only started.
    if (m_points.empty() || m_state == STARTED)
        return;
    // The previous segment is erased only if one was drawn since the last point and the image
    // still holds it.
    const bool erase = m_following && IsOnImage();
    if (erase && cursor.IsEqual(m_lastCursor))
        return;
    const CPoint2D from = m_points.back();
    const CPoint2D last = m_lastCursor;
    DrawXor(WHITE, [&](CDeviceContext& dc) {
        CScaledDC scaled(dc);
        if (erase) {
            scaled.MoveTo(from.x, from.y);
            scaled.LineTo(last.x, last.y);
        }
        scaled.MoveTo(from.x, from.y);
        scaled.LineTo(cursor.x, cursor.y);
    });
    m_lastCursor = cursor;
    m_following = true;
}

void CPointChainBand::AddPoint(const CPoint2D& point)
{
    m_points.push_back(point);
    // The next drag draws without erasing, so the last segment stays on screen as part of the
    // chain.
    m_following = false;
}

/*
 * Moves a figure band's XOR figure: a drag redraws the last figure to erase it and then draws the
 * new one. A restart with how 0 anchors and starts the band.
 */
#include "view/bands/figureband.h"

void CFigureBand::DragTo(const CPoint2D& cursor)
{
    if (m_state == NOT_STARTED || IsRefused(cursor))
        return;
    const bool shown = IsShown();
    if (shown && IsSameFigure(cursor))
        return;
    const CPoint2D last = m_last;
    // Erasing and drawing happen in one XOR pass: drawing the old figure again cancels it.
    DrawXor(m_colour, [&](CDeviceContext& dc) {
        if (shown)
            DrawFigure(dc, last);
        DrawFigure(dc, cursor);
    });
    m_state = SHOWN;
    // Recorded only after drawing, so the next drag erases exactly this figure.
    m_last = cursor;
}

void CFigureBand::Restart(int how, const CPoint2D& point)
{
    if (how != STARTED)
        return;
    m_state = STARTED;
    m_base = point;
}

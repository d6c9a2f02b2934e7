/*
 * Draws for a band on the view's image and tracks, by the image generation, whether that drawing
 * still survives.
 */
#include "view/bands/rubberband.h"

#include "entities/devicecontext.h"
#include "entities/entmarker.h"
#include "view/kestrovaview.h"

void CRubberBand::DrawMarker(const CPoint2D& point)
{
    const CEntMarker marker(point, 0);
    m_view.DrawOver([&marker](CDeviceContext& dc) { marker.Draw(dc); });
}

void CRubberBand::DrawXor(COLORREF colour, const std::function<void(CDeviceContext&)>& draw)
{
    m_view.DrawXor([&](CDeviceContext& dc) {
        const CPenSelection pen(dc, LogicalPen{PS_SOLID, 0, colour});
        const CBrushSelection brush(dc, LogicalBrush{true});
        draw(dc);
    });
    m_drawnOn = m_view.GetImageGeneration();
}

bool CRubberBand::IsOnImage() const
{
    // Brings an out-of-date image up to date first, so a pending render changes the generation
    // before the comparison.
    m_view.GetImage();
    return m_drawnOn == m_view.GetImageGeneration();
}

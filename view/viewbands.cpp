/*
 * Draws over the view's off-screen image with the view's mapping, then asks the viewport to
 * repaint.
 */
#include "view/kestrovaview.h"

#include "entities/devicecontext.h"

#include <QPainter>

void CKestrovaView::DrawOver(const std::function<void(CDeviceContext&)>& draw)
{
    GetImage();
    QPainter painter(&m_image);
    CDeviceContext dc(&painter);
    OnPrepareDC(dc);
    draw(dc);
    viewport()->update();
}

#include "view/viewmapping.h"

#include "entities/scaleddc.h"

#include <cmath>
#include <cstdlib>

namespace {
// The zoom window with the margin on all four sides, taken from its width.
CBox2D Grown(const CBox2D& zoomWindow)
{
    CBox2D grown = zoomWindow;
    grown.Inflate(zoomWindow.GetWidth() * CViewMapping::MARGIN);
    return grown;
}

// Rounds as the device's mapping does: to the nearest integer, halves upwards.
int RoundMapped(double value) { return int(std::floor(value + 0.5)); }

// Keeps the sign of an extent that would round to nothing.
int AtLeastOne(int value, int sign) { return value != 0 ? value : (sign >= 0 ? 1 : -1); }
} // namespace

void CViewMapping::SetExtents(const QSize& windowExt, const QSize& viewportExt)
{
    // A zero extent is refused and the previous one kept, as the device context does.
    if (windowExt.width() != 0 && windowExt.height() != 0)
        m_windowExt = windowExt;
    m_viewportExt = viewportExt;
    if (m_viewportExt.width() == 0 || m_viewportExt.height() == 0)
        return;
    const double xScale = std::fabs(double(m_viewportExt.width()) / m_windowExt.width());
    const double yScale = std::fabs(double(m_viewportExt.height()) / m_windowExt.height());
    if (xScale > yScale) {
        const int cx = m_viewportExt.width();
        m_viewportExt.setWidth(AtLeastOne(RoundMapped(cx * yScale / xScale), cx));
    } else {
        const int cy = m_viewportExt.height();
        m_viewportExt.setHeight(AtLeastOne(RoundMapped(cy * xScale / yScale), cy));
    }
}

int CViewMapping::CentringOffset(const CBox2D& grownWindow, int clientWidth) const
{
    CDeviceContext dc;
    Apply(dc);
    const int d = (clientWidth - CScaledDC(dc).SizeToDevice(grownWindow).width()) / 2;
    return d < 1 ? 0 : d;
}

CViewMapping CViewMapping::ForScreen(const CBox2D& zoomWindow, const QSize& client)
{
    CViewMapping mapping;
    SetDrawScale(DRAW_SCALE_SCREEN);
    mapping.m_drawScale = DRAW_SCALE_SCREEN;
    const CBox2D w = Grown(zoomWindow);
    const int cw = client.width();
    const int ch = client.height();
    mapping.m_windowOrg = QPoint(ScaleToLogical(w.xmin), ScaleToLogical(w.ymin));
    mapping.SetExtents(QSize(ScaleToLogical(w.GetWidth()), ScaleToLogical(w.GetHeight())), QSize(cw, -ch));
    const int d = mapping.CentringOffset(w, cw);
    mapping.m_viewportOrg = QPoint(d + BORDER_PIXELS, ch - BORDER_PIXELS);
    return mapping;
}

CViewMapping CViewMapping::ForPrinter(const CBox2D& zoomWindow, const CBox2D& docExtents, const QSize& client,
                                      const PrinterMetrics& printer)
{
    CViewMapping mapping = ForScreen(zoomWindow, client);
    SetDrawScale(DRAW_SCALE_PRINT);
    mapping.m_drawScale = DRAW_SCALE_PRINT;
    const int cw = client.width();
    const int ch = client.height();
    mapping.SetExtents(QSize(TruncateToInt(docExtents.GetWidth()), TruncateToInt(docExtents.GetHeight())),
                       QSize(cw, -ch));
    mapping.m_windowOrg = QPoint(ScaleToLogical(docExtents.xmin), ScaleToLogical(docExtents.ymin));
    const int d = mapping.CentringOffset(Grown(zoomWindow), cw);
    mapping.m_viewportOrg =
        QPoint(printer.logPixelsX - printer.physicalOffsetX / 2 + d, printer.logPixelsY / 2 + ch);
    return mapping;
}

void CViewMapping::Apply(CDeviceContext& dc) const
{
    SetDrawScale(m_drawScale);
    dc.SetWindowOrg(m_windowOrg.x(), m_windowOrg.y());
    dc.SetWindowExt(m_windowExt.width(), m_windowExt.height());
    dc.SetViewportExt(m_viewportExt.width(), m_viewportExt.height());
    dc.SetViewportOrg(m_viewportOrg.x(), m_viewportOrg.y());
}

CPoint2D CViewMapping::DeviceToModel(const QPoint& device) const
{
    CDeviceContext dc;
    Apply(dc);
    return CScaledDC(dc).DeviceToPoint(device);
}

QPoint CViewMapping::ModelToDevice(const CPoint2D& point) const
{
    CDeviceContext dc;
    Apply(dc);
    return dc.LPtoDP(QPoint(ScaleToLogical(point.x), ScaleToLogical(point.y)));
}

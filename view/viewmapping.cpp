#include "view/viewmapping.h"

#include "entities/scaleddc.h"

#include <algorithm>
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
    mapping.m_drawScale = DRAW_SCALE_SCREEN;
    auto logical = [](double v) { return ScaleToLogical(DRAW_SCALE_SCREEN, v); };
    const CBox2D w = Grown(zoomWindow);
    const int cw = client.width();
    const int ch = client.height();
    mapping.m_windowOrg = QPoint(logical(w.xmin), logical(w.ymin));
    mapping.SetExtents(QSize(logical(w.GetWidth()), logical(w.GetHeight())), QSize(cw, -ch));
    const int d = mapping.CentringOffset(w, cw);
    mapping.m_viewportOrg = QPoint(d + BORDER_PIXELS, ch - BORDER_PIXELS);
    return mapping;
}

CViewMapping CViewMapping::ForPrinter(const CBox2D& extents, const QSize& page)
{
    CViewMapping mapping;
    mapping.m_drawScale = DRAW_SCALE_PRINT;
    mapping.m_drawsCurves = true;
    auto logical = [](double v) { return ScaleToLogical(DRAW_SCALE_PRINT, v); };
    // The window spans the logical values the extents' edges are drawn at, so that no
    // edge is lost to the truncation; a flat drawing keeps one unit across.
    const QPoint low(logical(extents.xmin), logical(extents.ymin));
    const QPoint high(logical(extents.xmax), logical(extents.ymax));
    mapping.m_windowOrg = low;
    // The far edges land on the page's last pixels, not just beyond them.
    const int pw = std::max(1, page.width() - 1);
    const int ph = std::max(1, page.height() - 1);
    // Differences of extreme values are held within the int range.
    const int cx = AtLeastOne(TruncateToInt(double(high.x()) - low.x()), 1);
    const int cy = AtLeastOne(TruncateToInt(double(high.y()) - low.y()), 1);
    mapping.SetExtents(QSize(cx, cy), QSize(pw, -ph));
    // y runs up, so the lower edge lies the drawing's height below the top of the page.
    mapping.m_viewportOrg = QPoint((pw - mapping.m_viewportExt.width()) / 2, -mapping.m_viewportExt.height());
    return mapping;
}

void CViewMapping::Apply(CDeviceContext& dc) const
{
    dc.SetDrawScale(m_drawScale);
    dc.SetDrawsCurves(m_drawsCurves);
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
    return dc.LPtoDP(QPoint(ScaleToLogical(dc, point.x), ScaleToLogical(dc, point.y)));
}

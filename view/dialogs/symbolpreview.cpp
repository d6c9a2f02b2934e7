#include "view/dialogs/symbolpreview.h"

#include "entities/entity.h"
#include "entities/scaleddc.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr int MARGIN = 4;

// The viewport extent for the window extent that keeps one scale on both axes, the
// largest within the requested one; the requested signs stay.
QSize IsotropicViewport(const QSize& window, const QSize& requested)
{
    const double scale = std::min(std::abs(requested.width()) / std::fabs(window.width()),
                                  std::abs(requested.height()) / std::fabs(window.height()));
    auto extent = [scale](int windowExtent, int requestedExtent) {
        const int magnitude = std::max(1, int(std::lround(scale * std::abs(windowExtent))));
        return requestedExtent < 0 ? -magnitude : magnitude;
    };
    return QSize(extent(window.width(), requested.width()), extent(window.height(), requested.height()));
}
} // namespace

void DrawSymbolPreview(CDeviceContext& dc, const CEntity& symbol, const QSize& client)
{
    const int w = client.width() - 2 * MARGIN;
    const int h = client.height() - 2 * MARGIN;
    if (w <= 0 || h <= 0)
        return;
    const CBox2D box = symbol.GetExtents();
    const IntRect rect = symbol.GetBoundingRect();
    CScaledDC scaled(dc);
    // The bounding rectangle's top is its larger y, so its height turns y upwards.
    scaled.SetWindowExt(rect.right - rect.left, rect.bottom - rect.top);
    scaled.SetWindowOrg(box.xmin, box.ymin);
    const QSize viewport = IsotropicViewport(dc.GetWindowExt(), QSize(w, h));
    dc.SetViewportExt(viewport.width(), viewport.height());

    // The lower left corner of the box goes to the viewport origin: at the left margin
    // with the symbol centred upright when it is the wider one, else at the bottom margin
    // with the symbol centred across.
    const double sx = box.GetWidth() / w;
    const double sy = box.GetHeight() / h;
    int x = MARGIN;
    int y = client.height();
    if (sx > sy) {
        y = client.height() / 2 + int(std::trunc(box.GetHeight() / (2.0 * sx)));
    } else {
        x = client.width() / 2 - int(std::trunc(box.GetWidth() / (2.0 * sy)));
        if (x <= 0)
            x = MARGIN;
    }
    if (y == client.height())
        y -= MARGIN;
    dc.SetViewportOrg(x, y);
    symbol.Draw(dc);
}

CSymbolPreview::CSymbolPreview(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMinimumSize(PREFERRED_WIDTH, PREFERRED_HEIGHT);
}

void CSymbolPreview::SetSymbol(const CEntity* symbol)
{
    m_symbol = symbol;
    update();
}

void CSymbolPreview::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (m_symbol != nullptr) {
            CDeviceContext dc(&painter);
            DrawSymbolPreview(dc, *m_symbol, size());
        }
    }
    QFrame::paintEvent(event);
}

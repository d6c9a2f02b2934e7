#include "entities/devicecontext.h"

#include "foundation/picture.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace {

QColor ToColor(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

Qt::PenStyle ToPenStyle(int style)
{
    switch (style) {
    case PS_DASH:
        return Qt::DashLine;
    case PS_DOT:
        return Qt::DotLine;
    case PS_DASHDOT:
        return Qt::DashDotLine;
    case PS_DASHDOTDOT:
        return Qt::DashDotDotLine;
    case PS_NULL:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

int ClampedRound(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    return int(std::lround(std::fmin(std::fmax(value, low), high)));
}

// number * numerator / denominator rounded half away from zero.
int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const long long product = static_cast<long long>(number) * numerator;
    const long long divisor = std::llabs(static_cast<long long>(denominator));
    const long long quotient = (std::llabs(product) + divisor / 2) / divisor;
    const bool negative = (product < 0) != (denominator < 0);
    return ClampedRound(double(negative ? -quotient : quotient));
}

// Sets an extent unless it would be zero; answers the previous one.
QSize SetExtent(QSize& extent, int cx, int cy)
{
    const QSize previous = extent;
    if (cx != 0 && cy != 0)
        extent = QSize(cx, cy);
    return previous;
}

// One axis of the mapping: logical to device.
double MapAxis(int value, int fromOrigin, int fromExtent, int toOrigin, int toExtent)
{
    return double(value - static_cast<long long>(fromOrigin)) * toExtent / fromExtent + toOrigin;
}

} // namespace

CDeviceContext::CDeviceContext(QPainter* painter) : m_painter(painter) {}

QSize CDeviceContext::SetWindowExt(int cx, int cy) { return SetExtent(m_windowExt, cx, cy); }

QPoint CDeviceContext::SetWindowOrg(int x, int y) { return std::exchange(m_windowOrg, QPoint(x, y)); }

QSize CDeviceContext::SetViewportExt(int cx, int cy) { return SetExtent(m_viewportExt, cx, cy); }

QPoint CDeviceContext::SetViewportOrg(int x, int y) { return std::exchange(m_viewportOrg, QPoint(x, y)); }

QPointF CDeviceContext::ToDevice(int x, int y) const
{
    return QPointF(MapAxis(x, m_windowOrg.x(), m_windowExt.width(), m_viewportOrg.x(), m_viewportExt.width()),
                   MapAxis(y, m_windowOrg.y(), m_windowExt.height(), m_viewportOrg.y(), m_viewportExt.height()));
}

QPoint CDeviceContext::LPtoDP(const QPoint& logical) const
{
    const QPointF device = ToDevice(logical.x(), logical.y());
    return QPoint(ClampedRound(device.x()), ClampedRound(device.y()));
}

QPoint CDeviceContext::DPtoLP(const QPoint& device) const
{
    const double x =
        MapAxis(device.x(), m_viewportOrg.x(), m_viewportExt.width(), m_windowOrg.x(), m_windowExt.width());
    const double y =
        MapAxis(device.y(), m_viewportOrg.y(), m_viewportExt.height(), m_windowOrg.y(), m_windowExt.height());
    return QPoint(ClampedRound(x), ClampedRound(y));
}

QSize CDeviceContext::LPtoDP(const QSize& logical) const
{
    return QSize(MulDiv(logical.width(), std::abs(m_viewportExt.width()), std::abs(m_windowExt.width())),
                 MulDiv(logical.height(), std::abs(m_viewportExt.height()), std::abs(m_windowExt.height())));
}

QSize CDeviceContext::DPtoLP(const QSize& device) const
{
    return QSize(MulDiv(device.width(), std::abs(m_windowExt.width()), std::abs(m_viewportExt.width())),
                 MulDiv(device.height(), std::abs(m_windowExt.height()), std::abs(m_viewportExt.height())));
}

LogicalPen CDeviceContext::SelectPen(const LogicalPen& pen) { return std::exchange(m_pen, pen); }

LogicalBrush CDeviceContext::SelectBrush(const LogicalBrush& brush) { return std::exchange(m_brush, brush); }

QFont CDeviceContext::SelectFont(const QFont& font) { return std::exchange(m_font, font); }

COLORREF CDeviceContext::SetTextColor(COLORREF color) { return std::exchange(m_textColor, color); }

void CDeviceContext::PreparePainter() const
{
    QPen pen(ToColor(m_pen.color));
    pen.setStyle(ToPenStyle(m_pen.style));
    // A logical width scales with the mapping like any length; 0 stays a hairline.
    const double scale = std::fabs(double(m_viewportExt.width()) / m_windowExt.width());
    pen.setWidthF(m_pen.width * scale);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    m_painter->setPen(pen);
    m_painter->setBrush(m_brush.hollow ? QBrush(Qt::NoBrush) : QBrush(ToColor(m_brush.color)));
}

QPoint CDeviceContext::MoveTo(int x, int y) { return std::exchange(m_position, QPoint(x, y)); }

void CDeviceContext::LineTo(int x, int y)
{
    if (m_painter != nullptr) {
        PreparePainter();
        m_painter->drawLine(ToDevice(m_position.x(), m_position.y()), ToDevice(x, y));
    }
    m_position = QPoint(x, y);
}

void CDeviceContext::Rectangle(int x1, int y1, int x2, int y2)
{
    if (m_painter == nullptr)
        return;
    PreparePainter();
    m_painter->drawRect(QRectF(ToDevice(x1, y1), ToDevice(x2, y2)).normalized());
}

void CDeviceContext::Ellipse(int left, int top, int right, int bottom)
{
    if (m_painter == nullptr)
        return;
    PreparePainter();
    m_painter->drawEllipse(QRectF(ToDevice(left, top), ToDevice(right, bottom)).normalized());
}

void CDeviceContext::TextOut(int x, int y, const QString& text)
{
    if (m_painter == nullptr)
        return;
    m_painter->setFont(m_font);
    m_painter->setPen(ToColor(m_textColor));
    const QPointF topLeft = ToDevice(x, y);
    m_painter->drawText(topLeft + QPointF(0.0, QFontMetricsF(m_font).ascent()), text);
}

void CDeviceContext::TextOutline(int x, int y, const QString& text)
{
    if (m_painter == nullptr)
        return;
    PreparePainter();
    QPainterPath path;
    path.addText(ToDevice(x, y) + QPointF(0.0, QFontMetricsF(m_font).ascent()), m_font, text);
    m_painter->strokePath(path, m_painter->pen());
}

void CDeviceContext::SetPixel(int x, int y, COLORREF color)
{
    if (m_painter == nullptr)
        return;
    const QPointF device = ToDevice(x, y);
    m_painter->fillRect(QRectF(std::floor(device.x()), std::floor(device.y()), 1.0, 1.0), ToColor(color));
}

void CDeviceContext::DrawPicture(const CPicture& picture, int left, int top, int right, int bottom)
{
    if (m_painter == nullptr)
        return;
    const QPointF topLeft = ToDevice(left, top);
    if (left == 0 && top == 0 && right == 0 && bottom == 0)
        picture.Render(*m_painter, QRectF(topLeft, QSizeF(picture.GetSize())));
    else
        picture.Render(*m_painter, QRectF(topLeft, ToDevice(right, bottom)));
}

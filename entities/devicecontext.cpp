#include "entities/devicecontext.h"

#include "foundation/picture.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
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

// Rounded half away from zero and held within the int range; NaN gives 0.
inline int ClampedRound(double value)
{
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    if (!(value > low && value < high)) // NaN fails both comparisons
        return std::isnan(value) ? 0 : value > 0.0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    // Converting truncates toward zero, and the fraction left over is exact.
    const int whole = int(value);
    const double fraction = value - whole;
    return whole + (fraction >= 0.5 ? 1 : 0) - (fraction <= -0.5 ? 1 : 0);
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

// One axis of the mapping back from device to logical.
double MapAxis(int value, int fromOrigin, double scale, int toOrigin)
{
    return double(value - static_cast<long long>(fromOrigin)) * scale + toOrigin;
}

} // namespace

CDeviceContext::CDeviceContext(QPainter* painter) : m_painter(painter) {}

CDeviceContext::~CDeviceContext() { FlushPolyline(); }

// A change of mapping ends the chain under way, whose pixels were worked out with the
// old one; a pen's width follows the extents, so the painter's pen is set again.
QSize CDeviceContext::SetWindowExt(int cx, int cy)
{
    FlushPolyline();
    ForgetPainterState();
    const QSize previous = SetExtent(m_windowExt, cx, cy);
    UpdateScale();
    return previous;
}

QPoint CDeviceContext::SetWindowOrg(int x, int y)
{
    FlushPolyline();
    return std::exchange(m_windowOrg, QPoint(x, y));
}

QSize CDeviceContext::SetViewportExt(int cx, int cy)
{
    FlushPolyline();
    ForgetPainterState();
    const QSize previous = SetExtent(m_viewportExt, cx, cy);
    UpdateScale();
    return previous;
}

QPoint CDeviceContext::SetViewportOrg(int x, int y)
{
    FlushPolyline();
    return std::exchange(m_viewportOrg, QPoint(x, y));
}

void CDeviceContext::UpdateScale()
{
    m_scaleX = double(m_viewportExt.width()) / m_windowExt.width();
    m_scaleY = double(m_viewportExt.height()) / m_windowExt.height();
    m_unitsPerPixelX = std::fabs(1.0 / m_scaleX);
    m_unitsPerPixelY = std::fabs(1.0 / m_scaleY);
}

QPoint CDeviceContext::ToDevicePixel(int x, int y) const
{
    const QPointF device = ToDevice(x, y);
    return QPoint(ClampedRound(device.x()), ClampedRound(device.y()));
}

QPoint CDeviceContext::LPtoDP(const QPoint& logical) const { return ToDevicePixel(logical.x(), logical.y()); }

QPoint CDeviceContext::DPtoLP(const QPoint& device) const
{
    const double x =
        MapAxis(device.x(), m_viewportOrg.x(), double(m_windowExt.width()) / m_viewportExt.width(), m_windowOrg.x());
    const double y =
        MapAxis(device.y(), m_viewportOrg.y(), double(m_windowExt.height()) / m_viewportExt.height(), m_windowOrg.y());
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

int CDeviceContext::GetDotsPerInchY() const
{
    const QPaintDevice* device = m_painter ? m_painter->device() : nullptr;
    return device ? device->logicalDpiY() : 0;
}

bool CDeviceContext::GetClipBox(int marginPixels, QRect& logical) const
{
    if (m_painter == nullptr)
        return false;
    QRectF shown = m_painter->worldTransform().inverted().mapRect(QRectF(m_painter->window()));
    if (m_painter->hasClipping())
        shown &= m_painter->clipBoundingRect();
    shown.adjust(-marginPixels, -marginPixels, marginPixels, marginPixels);
    const QPoint a = DPtoLP(QPoint(int(std::floor(shown.left())), int(std::floor(shown.top()))));
    const QPoint b = DPtoLP(QPoint(int(std::ceil(shown.right())), int(std::ceil(shown.bottom()))));
    logical = QRect(a, b).normalized();
    return true;
}

void CDeviceContext::ForgetPainterState()
{
    m_painterPen.reset();
    m_painterBrush.reset();
}

void CDeviceContext::ApplyPen(const LogicalPen& logical)
{
    if (m_painterPen == logical)
        return;
    QPen pen(ToColor(logical.color));
    pen.setStyle(ToPenStyle(logical.style));
    // A logical width scales with the mapping like any length; 0 stays a hairline.
    pen.setWidthF(logical.width * std::fabs(double(m_viewportExt.width()) / m_windowExt.width()));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    m_painter->setPen(pen);
    m_painterPen = logical;
}

void CDeviceContext::ApplyBrush()
{
    if (m_painterBrush == m_brush)
        return;
    m_painter->setBrush(m_brush.hollow ? QBrush(Qt::NoBrush) : QBrush(ToColor(m_brush.color)));
    m_painterBrush = m_brush;
}

void CDeviceContext::FlushPolyline()
{
    m_samePixelReach = PixelReach();
    if (m_polyline.empty())
        return;
    ApplyPen(m_polylinePen);
    if (m_polyline.size() == 1)
        m_painter->drawPoint(m_polyline.front());
    else
        m_painter->drawPolyline(m_polyline.data(), int(m_polyline.size()));
    m_polyline.clear();
}

QPoint CDeviceContext::MoveTo(int x, int y)
{
    m_samePixelReach = PixelReach();
    if (QPoint(x, y) != m_position)
        FlushPolyline();
    return std::exchange(m_position, QPoint(x, y));
}

void CDeviceContext::LineTo(int x, int y)
{
    if (m_painter != nullptr)
        AddToPolyline(x, y);
    m_position = QPoint(x, y);
}

void CDeviceContext::AddToPolyline(int x, int y)
{
    if (!m_polyline.empty() && m_polylinePen != m_pen)
        FlushPolyline();
    if (m_polyline.empty()) {
        m_polyline.push_back(ToDevicePixel(m_position.x(), m_position.y()));
        m_polylinePen = m_pen;
    }
    const QPointF device = ToDevice(x, y);
    const QPoint pixel(ClampedRound(device.x()), ClampedRound(device.y()));
    if (pixel != m_polyline.back())
        m_polyline.push_back(pixel);
    // A device coordinate keeps its pixel while it stays strictly less than half a pixel
    // from the pixel's centre; the margin covers the rounding of the mapping.
    constexpr double MARGIN = 1e-6;
    const double upX = (pixel.x() + (0.5 - MARGIN) - device.x()) * m_unitsPerPixelX;
    const double downX = (device.x() - pixel.x() + (0.5 - MARGIN)) * m_unitsPerPixelX;
    const double upY = (pixel.y() + (0.5 - MARGIN) - device.y()) * m_unitsPerPixelY;
    const double downY = (device.y() - pixel.y() + (0.5 - MARGIN)) * m_unitsPerPixelY;
    // A negative extent turns the axis round.
    m_samePixelReach.minusX = m_scaleX > 0.0 ? downX : upX;
    m_samePixelReach.plusX = m_scaleX > 0.0 ? upX : downX;
    m_samePixelReach.minusY = m_scaleY > 0.0 ? downY : upY;
    m_samePixelReach.plusY = m_scaleY > 0.0 ? upY : downY;
}

void CDeviceContext::Rectangle(int x1, int y1, int x2, int y2)
{
    if (m_painter == nullptr)
        return;
    FlushPolyline();
    ApplyPen(m_pen);
    ApplyBrush();
    m_painter->drawRect(QRectF(ToDevice(x1, y1), ToDevice(x2, y2)).normalized());
}

void CDeviceContext::Ellipse(int left, int top, int right, int bottom)
{
    if (m_painter == nullptr)
        return;
    FlushPolyline();
    ApplyPen(m_pen);
    ApplyBrush();
    m_painter->drawEllipse(QRectF(ToDevice(left, top), ToDevice(right, bottom)).normalized());
}

void CDeviceContext::TextOut(int x, int y, const QString& text)
{
    if (m_painter == nullptr)
        return;
    FlushPolyline();
    m_painter->setFont(m_font);
    m_painter->setPen(ToColor(m_textColor));
    m_painterPen.reset();
    const QPointF topLeft = ToDevice(x, y);
    m_painter->drawText(topLeft + QPointF(0.0, QFontMetricsF(m_font).ascent()), text);
}

void CDeviceContext::TextOutline(int x, int y, const QString& text)
{
    if (m_painter == nullptr)
        return;
    FlushPolyline();
    ApplyPen(m_pen);
    QPainterPath path;
    path.addText(ToDevice(x, y) + QPointF(0.0, QFontMetricsF(m_font).ascent()), m_font, text);
    m_painter->strokePath(path, m_painter->pen());
}

void CDeviceContext::SetPixel(int x, int y, COLORREF color)
{
    if (m_painter == nullptr)
        return;
    FlushPolyline();
    const QPointF device = ToDevice(x, y);
    m_painter->fillRect(QRectF(std::floor(device.x()), std::floor(device.y()), 1.0, 1.0), ToColor(color));
}

void CDeviceContext::DrawPicture(const CPicture& picture, int left, int top, int right, int bottom)
{
    if (m_painter == nullptr)
        return;
    FlushPolyline();
    // The picture may leave the painter with a pen and brush of its own.
    ForgetPainterState();
    const QPointF topLeft = ToDevice(left, top);
    if (left == 0 && top == 0 && right == 0 && bottom == 0)
        picture.Render(*m_painter, QRectF(topLeft, QSizeF(picture.GetSize())));
    else
        picture.Render(*m_painter, QRectF(topLeft, ToDevice(right, bottom)));
}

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

// A line batch paints its lines at least this often, so that it stays in the cache.
constexpr std::size_t BATCH_LINES = 1024;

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

CDeviceContext::~CDeviceContext() { FlushLines(); }

QSize CDeviceContext::SetWindowExt(int cx, int cy)
{
    // A pen's width follows the mapping: what was gathered is painted with the old one.
    FlushLines();
    ForgetPainterState();
    m_positionOnDevice.reset();
    return SetExtent(m_windowExt, cx, cy);
}

QPoint CDeviceContext::SetWindowOrg(int x, int y)
{
    m_positionOnDevice.reset();
    return std::exchange(m_windowOrg, QPoint(x, y));
}

QSize CDeviceContext::SetViewportExt(int cx, int cy)
{
    FlushLines();
    ForgetPainterState();
    m_positionOnDevice.reset();
    return SetExtent(m_viewportExt, cx, cy);
}

QPoint CDeviceContext::SetViewportOrg(int x, int y)
{
    m_positionOnDevice.reset();
    return std::exchange(m_viewportOrg, QPoint(x, y));
}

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

void CDeviceContext::EndLineBatch()
{
    if (--m_lineBatches == 0)
        FlushLines();
}

void CDeviceContext::FlushLines()
{
    if (m_lines.empty())
        return;
    ApplyPen(m_linesPen);
    // A pen of up to one pixel paints each line of one call as a call of its own would;
    // a wider one would merge the lines into one outline, which changes the pixels
    // where they overlap (and exclusive-or drawing shows every one of them).
    if (m_painter->pen().widthF() <= 1.0) {
        m_painter->drawLines(m_lines.data(), int(m_lines.size()));
    } else {
        for (const QLineF& line : m_lines)
            m_painter->drawLine(line);
    }
    m_lines.clear();
}

QPoint CDeviceContext::MoveTo(int x, int y)
{
    m_positionOnDevice.reset();
    return std::exchange(m_position, QPoint(x, y));
}

void CDeviceContext::LineTo(int x, int y)
{
    if (m_painter != nullptr) {
        // A line usually starts where the last one ended, whose device point is known.
        const QPointF end = ToDevice(x, y);
        const QLineF line(m_positionOnDevice ? *m_positionOnDevice : ToDevice(m_position.x(), m_position.y()), end);
        m_positionOnDevice = end;
        if (m_lineBatches > 0) {
            if (m_lines.size() >= BATCH_LINES || (!m_lines.empty() && !(m_linesPen == m_pen)))
                FlushLines();
            m_linesPen = m_pen;
            m_lines.push_back(line);
        } else {
            ApplyPen(m_pen);
            m_painter->drawLine(line);
        }
    }
    m_position = QPoint(x, y);
}

void CDeviceContext::Rectangle(int x1, int y1, int x2, int y2)
{
    if (m_painter == nullptr)
        return;
    FlushLines();
    ApplyPen(m_pen);
    ApplyBrush();
    m_painter->drawRect(QRectF(ToDevice(x1, y1), ToDevice(x2, y2)).normalized());
}

void CDeviceContext::Ellipse(int left, int top, int right, int bottom)
{
    if (m_painter == nullptr)
        return;
    FlushLines();
    ApplyPen(m_pen);
    ApplyBrush();
    m_painter->drawEllipse(QRectF(ToDevice(left, top), ToDevice(right, bottom)).normalized());
}

void CDeviceContext::TextOut(int x, int y, const QString& text)
{
    if (m_painter == nullptr)
        return;
    FlushLines();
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
    FlushLines();
    ApplyPen(m_pen);
    QPainterPath path;
    path.addText(ToDevice(x, y) + QPointF(0.0, QFontMetricsF(m_font).ascent()), m_font, text);
    m_painter->strokePath(path, m_painter->pen());
}

void CDeviceContext::SetPixel(int x, int y, COLORREF color)
{
    if (m_painter == nullptr)
        return;
    FlushLines();
    const QPointF device = ToDevice(x, y);
    m_painter->fillRect(QRectF(std::floor(device.x()), std::floor(device.y()), 1.0, 1.0), ToColor(color));
}

void CDeviceContext::DrawPicture(const CPicture& picture, int left, int top, int right, int bottom)
{
    if (m_painter == nullptr)
        return;
    FlushLines();
    // The picture may leave the painter with a pen and brush of its own.
    ForgetPainterState();
    const QPointF topLeft = ToDevice(left, top);
    if (left == 0 && top == 0 && right == 0 && bottom == 0)
        picture.Render(*m_painter, QRectF(topLeft, QSizeF(picture.GetSize())));
    else
        picture.Render(*m_painter, QRectF(topLeft, ToDevice(right, bottom)));
}

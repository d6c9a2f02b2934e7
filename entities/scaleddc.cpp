#include "entities/scaleddc.h"

#include <algorithm>
#include <cmath>
#include <limits>

double g_drawScale = 100.0;

namespace {

// The logical units of one model unit, the divisor of the device-to-model conversions.
// A scale below 1 would make it 0; it is then taken as 1.
int LogicalPerModelUnit() { return std::max(1, ScaleToLogical(1.0)); }

// The angle step of the chords in radians, and 2 pi, both as single-precision values.
constexpr double CHORD_STEP = 0.03999999910593033;
constexpr double TWO_PI_SINGLE = 6.283184051513672;

} // namespace

int TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    return int(std::trunc(std::clamp(value, low, high)));
}

void SetDrawScale(double scale) { g_drawScale = scale; }

int ScaleToLogical(double v) { return TruncateToInt(g_drawScale * v); }

IntRect ScaleBox(const CBox2D& box)
{
    return IntRect{ScaleToLogical(box.xmin), ScaleToLogical(box.ymin), ScaleToLogical(box.xmax),
                   ScaleToLogical(box.ymax)};
}

bool DrawArcChords(CDeviceContext& dc, int cx, int cy, int radius, double startAngle, double sweepAngle)
{
    if (!std::isfinite(startAngle) || !std::isfinite(sweepAngle))
        return true;
    // More than a turn draws the same circle; keeping the angles small bounds the loop.
    if (std::fabs(startAngle) > 360.0)
        startAngle = std::fmod(startAngle, 360.0);
    sweepAngle = std::clamp(sweepAngle, -360.0, 360.0);

    const double k = (1.0 / 360.0) * TWO_PI_SINGLE;
    const double a0 = startAngle * k;
    const double a1 = (startAngle + sweepAngle) * k;
    const bool forward = sweepAngle >= 0.0;
    const double step = forward ? CHORD_STEP : -CHORD_STEP;
    auto pointX = [&](double a) { return TruncateToInt(cx + std::trunc(radius * std::cos(a))); };
    auto pointY = [&](double a) { return TruncateToInt(cy + std::trunc(radius * std::sin(a))); };

    dc.MoveTo(pointX(a0), pointY(a0));
    const double limit = a1 - step;
    for (double m = a0;; m += step) {
        dc.LineTo(pointX(m), pointY(m));
        if (forward ? m > limit : m < limit)
            break;
    }
    dc.LineTo(pointX(a1), pointY(a1));
    return true;
}

QPoint CScaledDC::MoveTo(double x, double y) { return m_dc.MoveTo(ScaleToLogical(x), ScaleToLogical(y)); }

void CScaledDC::LineTo(double x, double y) { m_dc.LineTo(ScaleToLogical(x), ScaleToLogical(y)); }

void CScaledDC::Rectangle(double x1, double y1, double x2, double y2)
{
    m_dc.Rectangle(ScaleToLogical(x1), ScaleToLogical(y1), ScaleToLogical(x2), ScaleToLogical(y2));
}

void CScaledDC::Ellipse(const CBox2D& box)
{
    const IntRect r = ScaleBox(box);
    m_dc.Ellipse(r.left, r.top, r.right, r.bottom);
}

bool CScaledDC::Arc(double cx, double cy, double radius, double startAngle, double sweepAngle)
{
    return DrawArcChords(m_dc, ScaleToLogical(cx), ScaleToLogical(cy), ScaleToLogical(radius), startAngle,
                         sweepAngle);
}

void CScaledDC::TextOut(double x, double y, const QString& text)
{
    m_dc.TextOut(ScaleToLogical(x), ScaleToLogical(y), text);
}

bool CScaledDC::FillRect(const CBox2D& box, COLORREF color)
{
    const CBrushSelection brush(m_dc, LogicalBrush{false, color});
    const IntRect r = ScaleBox(box);
    m_dc.Rectangle(r.left, r.top, r.right, r.bottom);
    return true;
}

void CScaledDC::SetPixel(double x, double y, COLORREF color)
{
    m_dc.SetPixel(ScaleToLogical(x), ScaleToLogical(y), color);
}

QSize CScaledDC::SetWindowExt(double x, double y) { return m_dc.SetWindowExt(ScaleToLogical(x), ScaleToLogical(y)); }

QPoint CScaledDC::SetWindowOrg(double x, double y) { return m_dc.SetWindowOrg(ScaleToLogical(x), ScaleToLogical(y)); }

QSize CScaledDC::SizeToDevice(const CBox2D& box) const
{
    return m_dc.LPtoDP(QSize(ScaleToLogical(box.GetWidth()), ScaleToLogical(box.GetHeight())));
}

QSize CScaledDC::PointToDevice(const CPoint2D& point) const
{
    return m_dc.LPtoDP(QSize(ScaleToLogical(point.x), ScaleToLogical(point.y)));
}

CPoint2D CScaledDC::DeviceToPoint(const QPoint& device) const
{
    const QPoint logical = m_dc.DPtoLP(device);
    const double unit = LogicalPerModelUnit();
    return CPoint2D(logical.x() / unit, logical.y() / unit);
}

void CScaledDC::DeviceToModel(QSize& pair) const
{
    const QSize logical = m_dc.DPtoLP(pair);
    const int unit = LogicalPerModelUnit();
    pair = QSize(logical.width() / unit, logical.height() / unit);
}

double CScaledDC::PixelsToLength(int n) const
{
    QSize pair(100 * n, 100 * n);
    DeviceToModel(pair);
    return pair.width() * 0.01;
}

void CScaledDC::DeviceRectToModel(IntRect& rect) const
{
    const QPoint topLeft = m_dc.DPtoLP(QPoint(rect.left, rect.top));
    const QPoint bottomRight = m_dc.DPtoLP(QPoint(rect.right, rect.bottom));
    const int unit = LogicalPerModelUnit();
    rect = IntRect{topLeft.x() / unit, topLeft.y() / unit, bottomRight.x() / unit, bottomRight.y() / unit};
}

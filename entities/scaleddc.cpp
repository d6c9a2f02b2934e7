#include "entities/scaleddc.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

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

int ScaleToLogical(double scale, double v) { return TruncateToInt(scale * v); }

int ScaleToLogical(const CDeviceContext& dc, double v) { return ScaleToLogical(dc.GetDrawScale(), v); }

IntRect ScaleBox(const CDeviceContext& dc, const CBox2D& box)
{
    return IntRect{ScaleToLogical(dc, box.xmin), ScaleToLogical(dc, box.ymin), ScaleToLogical(dc, box.xmax),
                   ScaleToLogical(dc, box.ymax)};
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

// A scale below 1 would make it 0; it is then taken as 1.
int CScaledDC::LogicalPerModelUnit() const { return std::max(1, Logical(1.0)); }

QPoint CScaledDC::MoveTo(double x, double y) { return m_dc.MoveTo(Logical(x), Logical(y)); }

void CScaledDC::LineTo(double x, double y) { m_dc.LineTo(Logical(x), Logical(y)); }

void CScaledDC::Rectangle(double x1, double y1, double x2, double y2)
{
    m_dc.Rectangle(Logical(x1), Logical(y1), Logical(x2), Logical(y2));
}

void CScaledDC::Ellipse(const CBox2D& box)
{
    const IntRect r = ScaleBox(m_dc, box);
    m_dc.Ellipse(r.left, r.top, r.right, r.bottom);
}

bool CScaledDC::Arc(double cx, double cy, double radius, double startAngle, double sweepAngle)
{
    return DrawArcChords(m_dc, Logical(cx), Logical(cy), Logical(radius), startAngle, sweepAngle);
}

void CScaledDC::TextOut(double x, double y, const QString& text) { m_dc.TextOut(Logical(x), Logical(y), text); }

void CScaledDC::TextOutline(double x, double y, const QString& text)
{
    m_dc.TextOutline(Logical(x), Logical(y), text);
}

bool CScaledDC::FillRect(const CBox2D& box, COLORREF color)
{
    const CBrushSelection brush(m_dc, LogicalBrush{false, color});
    const IntRect r = ScaleBox(m_dc, box);
    m_dc.Rectangle(r.left, r.top, r.right, r.bottom);
    return true;
}

void CScaledDC::SetPixel(double x, double y, COLORREF color)
{
    m_dc.SetPixel(Logical(x), Logical(y), color);
}

QSize CScaledDC::SetWindowExt(double x, double y) { return m_dc.SetWindowExt(Logical(x), Logical(y)); }

QPoint CScaledDC::SetWindowOrg(double x, double y) { return m_dc.SetWindowOrg(Logical(x), Logical(y)); }

QSize CScaledDC::SizeToDevice(const CBox2D& box) const
{
    return m_dc.LPtoDP(QSize(Logical(box.GetWidth()), Logical(box.GetHeight())));
}

QSize CScaledDC::PointToDevice(const CPoint2D& point) const
{
    return m_dc.LPtoDP(QSize(Logical(point.x), Logical(point.y)));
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

bool CScaledDC::GetShownBox(int marginPixels, CBox2D& box) const
{
    QRect logical;
    if (!m_dc.GetClipBox(marginPixels, logical))
        return false;
    const double scale = m_dc.GetDrawScale();
    box = CBox2D(logical.left() / scale, logical.top() / scale, logical.right() / scale, logical.bottom() / scale);
    return true;
}

/*
 * Converts model coordinates into a device context's integer logical units and back.
 * ScaleToLogical multiplies by the context's draw scale and truncates through TruncateToInt.
 * CScaledDC wraps a context and sends each drawing call through that conversion. Most of its
 * reverse conversions go from device to logical units through the context, then divide by whole
 * logical units per model unit. DrawArcChords draws an arc as a run of straight lines through
 * MoveTo and LineTo.
 */
#include "entities/scaleddc.h"

#include "entities/arcrun.h"

#include <algorithm>
#include <cmath>
#include <limits>

int TruncateToInt(double value)
{
    // NaN would make the clamp and the cast meaningless, so it maps to 0.
    if (std::isnan(value))
        return 0;
    // Clamping before the cast keeps a value such as 1e12 at the int maximum. Values inside the
    // range just truncate: 2.9 gives 2 and -2.9 gives -2.
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    // Converting to an integer truncates toward zero.
    return int(std::clamp(value, low, high));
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
    ArcRun run;
    // When MakeArcRun gives no run there is nothing to draw, and true is still answered.
    if (!MakeArcRun(startAngle, sweepAngle, run))
        return true;
    // The step takes the sweep's sign, so the loop walks the arc in its own direction.
    const double step = sweepAngle >= 0.0 ? ARC_CHORD_STEP : -ARC_CHORD_STEP;
    const double r = radius;
    const auto lineTo = [&](double angle) {
        dc.LineTo(ArcCoordinate(cx, r * std::cos(angle)), ArcCoordinate(cy, r * std::sin(angle)));
    };
    dc.MoveTo(ArcCoordinate(cx, r * std::cos(run.from)), ArcCoordinate(cy, r * std::sin(run.from)));
    // The loop draws each m, then stops once m passes run.to less one step; the last chord then
    // goes to run.to itself. From 0 to 0.1 with step 0.04, lines go to 0, 0.04, 0.08, then 0.1.
    const double limit = run.to - step;
    for (double m = run.from;; m += step) {
        lineTo(m);
        if (step > 0.0 ? m > limit : m < limit)
            break;
    }
    lineTo(run.to);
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
    // Only the centre and radius are scaled; the angles reach the context unchanged. True is
    // answered whatever the context does.
    m_dc.Arc(Logical(cx), Logical(cy), Logical(radius), startAngle, sweepAngle);
    return true;
}

void CScaledDC::TextOut(double x, double y, const QString& text) { m_dc.TextOut(Logical(x), Logical(y), text); }

void CScaledDC::TextOutline(double x, double y, const QString& text)
{
    m_dc.TextOutline(Logical(x), Logical(y), text);
}

bool CScaledDC::FillRect(const CBox2D& box, COLORREF color)
{
    // The colour comes in through a brush selection, and the scaled box is drawn as a rectangle,
    // which gives the fill and the outline in one call.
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
    // Converted as a size rather than as a point.
    return m_dc.LPtoDP(QSize(Logical(box.GetWidth()), Logical(box.GetHeight())));
}

QSize CScaledDC::PointToDevice(const CPoint2D& point) const
{
    return m_dc.LPtoDP(QSize(Logical(point.x), Logical(point.y)));
}

CPoint2D CScaledDC::DeviceToPoint(const QPoint& device) const
{
    const QPoint logical = m_dc.DPtoLP(device);
    // The divisor is the whole number of logical units per model unit, not the exact scale, so
    // fractions of the scale are lost: at scale 2.5 the divisor is 2.
    const double unit = LogicalPerModelUnit();
    return CPoint2D(logical.x() / unit, logical.y() / unit);
}

void CScaledDC::DeviceToModel(QSize& pair) const
{
    const QSize logical = m_dc.DPtoLP(pair);
    const int unit = LogicalPerModelUnit();
    // Integer division truncates each component toward zero: 7 logical units at 2 per model unit
    // give 3.
    pair = QSize(logical.width() / unit, logical.height() / unit);
}

double CScaledDC::PixelsToLength(int n) const
{
    // Scaling by 100 before the integer division keeps two decimals. If 300 device units map to
    // 150 logical units at 4 per model unit, the pair becomes 37 and the answer 0.37.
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
    // Unlike the other reverse conversions, this one divides by the exact draw scale, so the box
    // keeps fractions.
    box = CBox2D(logical.left() / scale, logical.top() / scale, logical.right() / scale, logical.bottom() / scale);
    return true;
}

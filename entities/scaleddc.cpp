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

namespace {

// The cosines and sines of k chord steps, k = 0 .. CHORD_TURN_STEPS. An arc takes at
// most a turn, 2 pi / 0.04 = 157.1 steps, so the loop's points never run past the
// table. A chord point at a0 + k steps is worked out from it by the angle sum, which
// costs a few multiplications where the cosine and sine themselves would cost the most
// of drawing an arc.
constexpr int CHORD_TURN_STEPS = 160;

struct ChordStepTable {
    ChordStepTable()
    {
        for (int k = 0; k <= CHORD_TURN_STEPS; ++k) {
            cosines[k] = std::cos(k * CHORD_STEP);
            sines[k] = std::sin(k * CHORD_STEP);
        }
    }

    double cosines[CHORD_TURN_STEPS + 1];
    double sines[CHORD_TURN_STEPS + 1];
};

const ChordStepTable& ChordSteps()
{
    static const ChordStepTable table;
    return table;
}

// centre + trunc(r t); |r t| stays within the int range, where converting truncates
// toward zero.
int ChordCoordinate(int centre, double rt)
{
    return int(std::clamp<long long>(centre + static_cast<long long>(rt), std::numeric_limits<int>::min(),
                                     std::numeric_limits<int>::max()));
}

// r t from the angle sum, unless it lies so close to a whole number that the angle sum's
// rounding could truncate it to another one than r times the direct cosine or sine
// would; then direct() gives it.
template <class Direct>
double ChordTerm(double r, double angleSum, Direct direct)
{
    // The angle sum and the running angle m differ by the rounding of at most a turn of
    // additions (about 2e-13 radians); the tolerance bounds that fifty times over.
    const double rt = r * angleSum;
    const double tolerance = 1e-11 * std::fabs(r) + 1e-9;
    const double fraction = std::fabs(rt - double(static_cast<long long>(rt)));
    if (fraction > tolerance && fraction < 1.0 - tolerance)
        return rt;
    return r * direct();
}

// Whether the chord point j steps on from the last one drawn certainly falls on that
// one's device pixel. Over j steps h from the angle m, the x of the exact point moves by
// -r sin m j h, give or take r (j h)^2 / 2, and y by r cos m j h likewise. The
// truncations add less than one unit either way, and the running angle's rounding less
// than a millionth of a unit per million units of radius.
class SamePixelSteps {
public:
    SamePixelSteps(double radius, double step)
        : m_radius(radius), m_step(step), m_bend(std::fabs(radius) * step * step / 2.0),
          m_slack(1.0 + 1e-12 * std::fabs(radius))
    {
    }

    // Starts again from a point just drawn at the angle whose cosine and sine are given.
    void DrawnAt(const CDeviceContext& dc, double cosM, double sinM)
    {
        m_reach = dc.SamePixelReach();
        m_moveX = -m_radius * sinM * m_step;
        m_moveY = m_radius * cosM * m_step;
        m_steps = 0;
    }

    // Takes one more step and answers whether that point still falls on the pixel.
    bool NextStaysOnPixel()
    {
        const double j = ++m_steps;
        const double spread = m_bend * j * j + m_slack;
        const double dx = m_moveX * j;
        const double dy = m_moveY * j;
        return spread + dx <= m_reach.plusX && spread - dx <= m_reach.minusX && spread + dy <= m_reach.plusY &&
               spread - dy <= m_reach.minusY;
    }

private:
    double m_radius;
    double m_step;
    double m_bend;
    double m_slack;
    PixelReach m_reach;
    double m_moveX = 0.0;
    double m_moveY = 0.0;
    int m_steps = 0;
};

} // namespace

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
    const double turn = forward ? 1.0 : -1.0;
    const double r = radius;

    // Points that cannot leave the pixel of the last one drawn add nothing to the
    // picture and are not worked out.
    SamePixelSteps samePixel(r, step);

    // The loop's points lie at m = a0 + k steps, the steps added one by one.
    const ChordStepTable& steps = ChordSteps();
    const double cos0 = std::cos(a0);
    const double sin0 = std::sin(a0);
    dc.MoveTo(ChordCoordinate(cx, r * cos0), ChordCoordinate(cy, r * sin0));
    const double limit = a1 - step;
    int index = 0;
    for (double m = a0;; m += step, ++index) {
        if (!samePixel.NextStaysOnPixel()) {
            const double c = steps.cosines[index];
            const double s = turn * steps.sines[index];
            const double cosM = cos0 * c - sin0 * s;
            const double sinM = sin0 * c + cos0 * s;
            dc.LineTo(ChordCoordinate(cx, ChordTerm(r, cosM, [m] { return std::cos(m); })),
                      ChordCoordinate(cy, ChordTerm(r, sinM, [m] { return std::sin(m); })));
            samePixel.DrawnAt(dc, cosM, sinM);
        }
        if (forward ? m > limit : m < limit)
            break;
    }
    dc.LineTo(ChordCoordinate(cx, r * std::cos(a1)), ChordCoordinate(cy, r * std::sin(a1)));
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

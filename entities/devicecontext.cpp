#include "entities/devicecontext.h"

#include "entities/arcrun.h"
#include "entities/hairlinechain.h"
#include "entities/scaleddc.h"
#include "foundation/picture.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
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

// An arc of a larger radius in device pixels keeps its chords: the chain of its pixels
// would be longer than the window shows.
constexpr double MAX_PIXEL_CHAIN_RADIUS = 25.0;

// A cubic curve over an angle a (a quarter turn at most) from one end of an arc to the
// other, with its control points 4/3 tan(a/4) r along the tangents at its ends, leaves
// the circle of radius r by at most ARC_CURVE_DEVIATION r a^6.
constexpr double ARC_CURVE_DEVIATION = 1.82e-5;
// How far an arc's curves may leave it, in device pixels, as far as its chords may on
// the screen.
constexpr double ARC_CURVE_TOLERANCE = 0.25;
// A turn in curves of a tenth of a radian leaves a circle as wide as the int range by
// less than the tolerance.
constexpr int MAX_ARC_CURVES = 64;

// The curves an arc over the angle (radians) of that radius in device pixels is drawn
// with: a quarter turn each at most, less where such a curve would leave the circle by
// more than the tolerance.
int ArcCurveCount(double sweep, double pixelRadius)
{
    double most = M_PI / 2;
    const double quarterTurnDeviation = ARC_CURVE_DEVIATION * pixelRadius * std::pow(most, 6);
    if (quarterTurnDeviation > ARC_CURVE_TOLERANCE)
        most *= std::pow(ARC_CURVE_TOLERANCE / quarterTurnDeviation, 1.0 / 6.0);
    return std::min(int(std::ceil(std::fabs(sweep) / most)), MAX_ARC_CURVES);
}

// An arc's cubic curves on the device: each curve's two control points and its end, at
// their exact places but for the end of the last, the pixel of the arc's end point, as the
// lines of a chain end on whole pixels. A curve whose points all fall on the pixel where
// the one before ends is left out, so that an arc within a pixel has none.
struct ArcCurves {
    std::array<QPointF, 3 * MAX_ARC_CURVES> points;
    int count = 0;

    // The curves from the pixel of the arc's start point to that of its end point (the
    // arc's ends in logical units, which lie on its circle but for the truncation).
    ArcCurves(const DeviceMapping& mapping, int cx, int cy, double r, const ArcRun& run, const QPoint& startPixel,
              const QPoint& endPixel)
    {
        const QPointF centre = mapping.Device(cx, cy);
        const double rx = r * mapping.scaleX;
        const double ry = r * mapping.scaleY;
        const auto at = [&](double cosine, double sine) {
            return QPointF(centre.x() + rx * cosine, centre.y() + ry * sine);
        };
        const auto pixelOf = [](const QPointF& p) { return QPoint(ClampedRound(p.x()), ClampedRound(p.y())); };
        const double sweep = run.to - run.from;
        const int curves = ArcCurveCount(sweep, r * std::max(std::fabs(mapping.scaleX), std::fabs(mapping.scaleY)));
        const double step = curves > 0 ? sweep / curves : 0.0;
        const double handle = 4.0 / 3.0 * std::tan(step / 4.0);
        double cos0 = std::cos(run.from);
        double sin0 = std::sin(run.from);
        QPoint lastPixel = startPixel;
        for (int i = 1; i <= curves; ++i) {
            const double angle = run.from + i * step;
            const double cos1 = std::cos(angle);
            const double sin1 = std::sin(angle);
            const QPointF first = at(cos0 - handle * sin0, sin0 + handle * cos0);
            const QPointF second = at(cos1 + handle * sin1, sin1 - handle * cos1);
            const QPointF end = i == curves ? QPointF(endPixel) : at(cos1, sin1);
            const QPoint endsOn = pixelOf(end);
            if (pixelOf(first) != lastPixel || pixelOf(second) != lastPixel || endsOn != lastPixel) {
                points[count++] = first;
                points[count++] = second;
                points[count++] = end;
                lastPixel = endsOn;
            }
            cos0 = cos1;
            sin0 = sin1;
        }
    }
};

// The lines or pixels that wait at most before they are painted.
constexpr std::size_t MAX_WAITING = 4096;

// A pen that paints one device pixel wide without a pattern: the lines and pixels in it
// give the same picture in any order.
bool IsSolidHairline(const LogicalPen& pen) { return pen.style == PS_SOLID && pen.width == 0; }

// The circle an arc lies on, in device pixels.
struct DeviceCircle {
    DeviceCircle(const QPointF& centre, double radiusX, double radiusY)
        : centre(centre), radiusX(radiusX), radiusY(radiusY), perRadiusX(1.0 / radiusX), perRadiusY(1.0 / radiusY)
    {
    }

    // How far the pixel's centre lies off the circle, in a measure that grows with the
    // distance: the power of the point scaled to a unit circle.
    double Off(const QPoint& pixel) const
    {
        const double x = (pixel.x() - centre.x()) / radiusX;
        const double y = (pixel.y() - centre.y()) / radiusY;
        return std::fabs(x * x + y * y - 1.0);
    }

    // Whether a lies no farther off than b. The measure is first taken multiplying by
    // the radii's reciprocals, which puts it out by a few units in the last place of the
    // squares' sum; only where that leaves the answer in doubt is Off asked.
    bool NoFartherOff(const QPoint& a, const QPoint& b) const
    {
        const double offA = RoughOff(a);
        const double offB = RoughOff(b);
        if (std::fabs(offA - offB) > 1e-12 * (1.0 + offA + offB))
            return offA < offB;
        return Off(a) <= Off(b);
    }

private:
    double RoughOff(const QPoint& pixel) const
    {
        const double x = (pixel.x() - centre.x()) * perRadiusX;
        const double y = (pixel.y() - centre.y()) * perRadiusY;
        return std::fabs(x * x + y * y - 1.0);
    }

    QPointF centre;
    double radiusX;
    double radiusY;
    double perRadiusX;
    double perRadiusY;
};

// Walks an arc's points in logical units and adds their device pixels to a chain, each
// next to the one before across a side, as the arc crosses them: where two points fall
// more than a pixel apart, points between them are added, and where the next pixel lies
// across a corner, the one of the two pixels beside both that the arc passes nearer
// comes between. The hairline then paints every pixel of the chain.
class ArcPixelWalk {
public:
    // The chain holds the pixel of the arc's start point last.
    ArcPixelWalk(const DeviceMapping& mapping, std::vector<QPoint>& chain, int cx, int cy, int radius,
                 const DeviceCircle& circle)
        : m_mapping(mapping), m_chain(chain), m_cx(cx), m_cy(cy), m_r(radius), m_circle(circle), m_last(chain.back())
    {
    }

    // An angle whose point lies off the chain's last pixel, just before the arc enters it.
    double OffLastPixel() const { return m_offLastPixel; }

    // The next point, at the angle whose cosine and sine are given, from the one at the
    // angle before; answers its pixel.
    QPoint To(double before, double at, double cosine, double sine)
    {
        const QPoint pixel = m_mapping.Pixel(Point(cosine, sine));
        Add(before, at, pixel, MAX_SPLITS);
        return pixel;
    }

    QPoint Point(double cosine, double sine) const
    {
        return QPoint(ArcCoordinate(m_cx, m_r * cosine), ArcCoordinate(m_cy, m_r * sine));
    }

    // The end point, a chord from the point at the angle before; answers the point.
    QPoint LastChordTo(double before, double cosine, double sine)
    {
        const QPoint point = Point(cosine, sine);
        const QPoint pixel = m_mapping.Pixel(point);
        if (pixel != m_last) {
            m_last = pixel;
            m_chain.push_back(pixel);
            m_offLastPixel = before;
        }
        return point;
    }

private:
    // Splits enough to fill the gaps that truncating to logical units leaves.
    static constexpr int MAX_SPLITS = 4;

    void Add(double before, double at, const QPoint& pixel, int splits)
    {
        const int dx = pixel.x() - m_last.x();
        const int dy = pixel.y() - m_last.y();
        if (splits > 0 && std::max(std::abs(dx), std::abs(dy)) > 1) {
            const double middle = (before + at) / 2.0;
            Add(before, middle, m_mapping.Pixel(Point(std::cos(middle), std::sin(middle))), splits - 1);
            Add(middle, at, pixel, splits - 1);
            return;
        }
        if (dx == 0 && dy == 0)
            return;
        if (dx != 0 && dy != 0) {
            const QPoint acrossX(pixel.x(), m_last.y());
            const QPoint acrossY(m_last.x(), pixel.y());
            m_chain.push_back(m_circle.NoFartherOff(acrossX, acrossY) ? acrossX : acrossY);
        }
        m_last = pixel;
        m_chain.push_back(pixel);
        m_offLastPixel = before;
    }

    DeviceMapping m_mapping;
    std::vector<QPoint>& m_chain;
    int m_cx;
    int m_cy;
    double m_r;
    DeviceCircle m_circle;
    QPoint m_last;
    double m_offLastPixel = 0.0;
};

// The cosines and sines of k chord steps, k = 0 .. CHORD_TURN_STEPS: an arc takes at
// most a turn, 2 pi / 0.04 = 157.1 steps. A chord point at a0 + k steps follows from
// them by the angle sum.
constexpr int CHORD_TURN_STEPS = 160;

struct ChordStepTable {
    ChordStepTable()
    {
        for (int k = 0; k <= CHORD_TURN_STEPS; ++k) {
            cosines[k] = std::cos(k * ARC_CHORD_STEP);
            sines[k] = std::sin(k * ARC_CHORD_STEP);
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

} // namespace

// The chord points of an arc, k chord steps from its start.
struct CDeviceContext::ChordPoints {
    int cx;
    int cy;
    double r;
    double from;
    double step;
    double cos0;
    double sin0;
    // 1 counter-clockwise, -1 clockwise.
    double turn;

    // The cosines and sines of k chord steps.
    const double* stepCosines;
    const double* stepSines;

    double Cosine(int k) const { return cos0 * stepCosines[k] - sin0 * turn * stepSines[k]; }
    double Sine(int k) const { return sin0 * stepCosines[k] + cos0 * turn * stepSines[k]; }
    int X(int k) const { return ArcCoordinate(cx, r * Cosine(k)); }
    int Y(int k) const { return ArcCoordinate(cy, r * Sine(k)); }
    // The steps of the last chord point at or before the angle.
    int StepsUpTo(double angle) const { return int(std::floor((angle - from) / step)); }
};

CDeviceContext::CDeviceContext(QPainter* painter) : m_painter(painter) {}

CDeviceContext::~CDeviceContext() { Flush(); }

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
}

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

void CDeviceContext::ApplyNoBrush()
{
    if (m_painterBrush && m_painterBrush->hollow)
        return;
    m_painter->setBrush(Qt::NoBrush);
    m_painterBrush = LogicalBrush{true};
}

void CDeviceContext::Flush()
{
    FlushPolyline();
    FlushWaiting();
}

void CDeviceContext::FlushPolyline()
{
    if (m_polyline.empty())
        return;
    if (!m_curveChain.isEmpty()) {
        FlushWaitingUnlessIn(m_polylinePen);
        ApplyPen(m_polylinePen);
        ApplyNoBrush();
        AddPolylineToCurveChain();
        m_painter->drawPath(m_curveChain);
        // Its room is kept for the next.
        m_curveChain.clear();
    } else if (m_polyline.size() <= 2 && IsSolidHairline(m_polylinePen)) {
        WaitIn(m_polylinePen);
        if (m_polyline.size() == 1)
            m_waitingPoints.push_back(m_polyline.front());
        else
            m_waitingLines.emplace_back(m_polyline[0], m_polyline[1]);
    } else if (m_polylineIsOneArc && PaintsChainsAsPoints() && IsSteppedChainWithin(m_polyline, PointsArea())) {
        WaitIn(m_polylinePen);
        AppendSteppedChainPixels(m_polyline, m_waitingPoints);
    } else {
        FlushWaitingUnlessIn(m_polylinePen);
        ApplyPen(m_polylinePen);
        if (m_polyline.size() == 1)
            m_painter->drawPoint(m_polyline.front());
        else
            m_painter->drawPolyline(m_polyline.data(), int(m_polyline.size()));
    }
    m_polyline.clear();
    m_polylineIsOneArc = false;
}

bool CDeviceContext::PaintsChainsAsPoints() const
{
    return m_painter->compositionMode() == QPainter::CompositionMode_SourceOver && !m_painter->hasClipping() &&
           !m_painter->testRenderHint(QPainter::Antialiasing) && m_painter->worldTransform().isIdentity();
}

const QRect& CDeviceContext::PointsArea()
{
    if (!m_pointsArea) {
        // The stroker clips a line that reaches near the edge of the device, and may then
        // paint other pixels than the whole line's.
        // A device of another pixel ratio paints a point larger than a pixel.
        const QPaintDevice* device = m_painter->device();
        m_pointsArea = device->devicePixelRatio() == 1.0
                           ? QRect(0, 0, device->width(), device->height()).adjusted(2, 2, -2, -2)
                           : QRect();
    }
    return *m_pointsArea;
}

void CDeviceContext::FlushWaiting()
{
    if (m_waitingLines.empty() && m_waitingPoints.empty())
        return;
    ApplyPen(m_waitingPen);
    if (!m_waitingLines.empty())
        m_painter->drawLines(m_waitingLines.data(), int(m_waitingLines.size()));
    if (!m_waitingPoints.empty()) {
        if (QImage* image = ImageTakingPixelsDirectly())
            SetPixels(*image, m_waitingPoints, ToColor(m_waitingPen.color).rgb());
        else
            m_painter->drawPoints(m_waitingPoints.data(), int(m_waitingPoints.size()));
    }
    m_waitingLines.clear();
    m_waitingPoints.clear();
}

QImage* CDeviceContext::ImageTakingPixelsDirectly() const
{
    QPaintDevice* device = m_painter->device();
    if (!m_painter->isActive() || device->devType() != QInternal::Image || m_painter->opacity() != 1.0 ||
        !PaintsChainsAsPoints())
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    const bool opaqueOver32Bits = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                                  format == QImage::Format_ARGB32_Premultiplied;
    return opaqueOver32Bits && image->devicePixelRatio() == 1.0 ? image : nullptr;
}

void CDeviceContext::SetPixels(QImage& image, const std::vector<QPoint>& pixels, QRgb colour)
{
    // The painter paints into this very memory; bits() could detach the image from it.
    uchar* bits = const_cast<uchar*>(image.constBits());
    const qsizetype stride = image.bytesPerLine();
    const QRect area = image.rect();
    for (const QPoint& pixel : pixels) {
        if (area.contains(pixel))
            reinterpret_cast<QRgb*>(bits + pixel.y() * stride)[pixel.x()] = colour;
    }
}

void CDeviceContext::FlushWaitingUnlessIn(const LogicalPen& pen)
{
    if (m_waitingPen != pen)
        FlushWaiting();
}

void CDeviceContext::WaitIn(const LogicalPen& pen)
{
    FlushWaitingUnlessIn(pen);
    // Painted a few thousand at a time, those waiting stay in the cache and their room
    // is reused.
    if (m_waitingLines.size() >= MAX_WAITING || m_waitingPoints.size() >= MAX_WAITING)
        FlushWaiting();
    m_waitingPen = pen;
}

QPoint CDeviceContext::MoveTo(int x, int y)
{
    if (QPoint(x, y) != m_position)
        FlushPolyline();
    return std::exchange(m_position, QPoint(x, y));
}

void CDeviceContext::LineTo(int x, int y)
{
    if (m_painter != nullptr) {
        StartPolyline();
        AddToPolyline(ToDevicePixel(x, y));
        m_polylineIsOneArc = false;
    }
    m_position = QPoint(x, y);
}

void CDeviceContext::StartPolyline()
{
    if (!m_polyline.empty() && m_polylinePen != m_pen)
        FlushPolyline();
    if (m_polyline.empty()) {
        m_polyline.push_back(ToDevicePixel(m_position.x(), m_position.y()));
        m_polylinePen = m_pen;
    }
}

bool CDeviceContext::DrawsArcAsPixels(double pixelRadius) const
{
    return IsSolidHairline(m_pen) && pixelRadius <= MAX_PIXEL_CHAIN_RADIUS &&
           m_painter->paintEngine()->type() == QPaintEngine::Raster;
}

void CDeviceContext::Arc(int cx, int cy, int radius, double startAngle, double sweepAngle)
{
    if (m_painter != nullptr && m_drawsCurves) {
        ArcAsCurves(cx, cy, radius, startAngle, sweepAngle);
        return;
    }
    const double pixelRadius = std::fabs(radius * std::max(std::fabs(m_scaleX), std::fabs(m_scaleY)));
    if (m_painter == nullptr || !DrawsArcAsPixels(pixelRadius)) {
        DrawArcChords(*this, cx, cy, radius, startAngle, sweepAngle);
        return;
    }
    ArcRun run;
    if (!MakeArcRun(startAngle, sweepAngle, run))
        return;
    // The chain ends with the last of the chords the arc has always been drawn with,
    // the one from the last angle they reach to the end point, so that the hairline
    // paints the arc's end as it always has (where that chord crosses a corner, it
    // paints neither of its ends).
    const double chordStep = sweepAngle >= 0.0 ? ARC_CHORD_STEP : -ARC_CHORD_STEP;
    const LastChord last = LastChordOf(run, chordStep);
    const int lastChordSteps = std::min(last.steps, CHORD_TURN_STEPS);
    const ChordPoints chords{cx,
                             cy,
                             double(radius),
                             run.from,
                             chordStep,
                             std::cos(run.from),
                             std::sin(run.from),
                             chordStep > 0.0 ? 1.0 : -1.0,
                             ChordSteps().cosines,
                             ChordSteps().sines};
    const double sweep = last.angle - run.from;
    // Chords under a pixel long, so that next points fall on the same or next pixels.
    const int steps = int(std::ceil(std::fabs(sweep) * std::max(pixelRadius, 1.0)));
    const double step = steps > 0 ? sweep / steps : 0.0;
    const double cosStep = std::cos(step);
    const double sinStep = std::sin(step);
    double cosine = chords.cos0;
    double sine = chords.sin0;
    const QPoint start(ArcCoordinate(cx, radius * cosine), ArcCoordinate(cy, radius * sine));
    CDeviceContext::MoveTo(start.x(), start.y());
    StartPolyline();
    m_polylineIsOneArc = m_polyline.size() == 1;
    const DeviceCircle circle{ToDevice(cx, cy), std::max(radius * std::fabs(m_scaleX), 0.5),
                              std::max(radius * std::fabs(m_scaleY), 0.5)};
    ArcPixelWalk walk(Mapping(), m_polyline, cx, cy, radius, circle);
    // The cosine and sine of each step follow from those of the one before by the
    // angle sum; the last chord's ends are worked out as they stand.
    for (int i = 1; i < steps; ++i) {
        const double nextCosine = cosine * cosStep - sine * sinStep;
        sine = sine * cosStep + cosine * sinStep;
        cosine = nextCosine;
        walk.To(run.from + (i - 1) * step, run.from + i * step, cosine, sine);
    }
    // With no steps the last chord point is the start.
    const QPoint lastChordPixel =
        steps > 0 ? walk.To(last.angle - step, last.angle, chords.Cosine(lastChordSteps), chords.Sine(lastChordSteps))
                  : ToDevicePixel(start.x(), start.y());
    m_position = walk.LastChordTo(last.angle, std::cos(run.to), std::sin(run.to));
    EndAsTheChordsDo(chords, lastChordSteps, lastChordPixel, walk.OffLastPixel());
}

void CDeviceContext::ArcAsCurves(int cx, int cy, int radius, double startAngle, double sweepAngle)
{
    ArcRun run;
    if (!MakeArcRun(startAngle, sweepAngle, run))
        return;
    // From and to the points the chords start and end at.
    const double r = radius;
    const QPoint start(ArcCoordinate(cx, r * std::cos(run.from)), ArcCoordinate(cy, r * std::sin(run.from)));
    const QPoint end(ArcCoordinate(cx, r * std::cos(run.to)), ArcCoordinate(cy, r * std::sin(run.to)));
    CDeviceContext::MoveTo(start.x(), start.y());
    StartPolyline();
    m_polylineIsOneArc = false;
    // A full turn closes on the pixel it starts from, which the truncated end point may
    // miss by one.
    const QPoint startPixel = m_polyline.back();
    const QPoint endPixel = std::fabs(sweepAngle) >= 360.0 ? startPixel : ToDevicePixel(end.x(), end.y());
    const ArcCurves curves(Mapping(), cx, cy, r, run, startPixel, endPixel);
    // An arc within the pixel it starts on leaves the chain as it is, which paints that
    // pixel when it ends there.
    if (curves.count > 0) {
        AddPolylineToCurveChain();
        for (int i = 0; i < curves.count; i += 3)
            m_curveChain.cubicTo(curves.points[i], curves.points[i + 1], curves.points[i + 2]);
        m_polyline.assign(1, endPixel);
    }
    m_position = end;
}

void CDeviceContext::AddPolylineToCurveChain()
{
    if (m_curveChain.isEmpty())
        m_curveChain.moveTo(m_polyline.front());
    for (std::size_t i = 1; i < m_polyline.size(); ++i)
        m_curveChain.lineTo(m_polyline[i]);
}

void CDeviceContext::EndAsTheChordsDo(const ChordPoints& chords, int lastChordSteps, const QPoint& lastChordPixel,
                                      double offEndAngle)
{
    const std::size_t n = m_polyline.size();
    // Only a chain that turns into its end pixel may end otherwise.
    if (n < 3 || !AcrossCorner(m_polyline[n - 3], m_polyline.back()))
        return;
    // The last chord point that falls off the end pixel, found by halving from the one
    // at offEnd steps, which the walk found off it.
    const DeviceMapping mapping = Mapping();
    const auto pixelAt = [&](int k) { return mapping.Pixel(chords.X(k), chords.Y(k)); };
    const QPoint end = m_polyline.back();
    int hi = lastChordSteps;
    QPoint before = lastChordPixel;
    if (before == end) {
        int lo = std::clamp(chords.StepsUpTo(offEndAngle), 0, lastChordSteps);
        before = pixelAt(lo);
        if (before == end && lo > 0) {
            lo = 0;
            before = pixelAt(0);
        }
        if (before == end)
            return;
        while (hi - lo > 1) {
            const int middle = (lo + hi) / 2;
            const QPoint pixel = pixelAt(middle);
            if (pixel == end) {
                hi = middle;
            } else {
                lo = middle;
                before = pixel;
            }
        }
    }
    QPoint& second = m_polyline[n - 2];
    const QPoint third = m_polyline[n - 3];
    if (second == before)
        return;
    if (AcrossCorner(before, end) && third == before && Beside(second, before) && Beside(second, end))
        m_polyline.erase(m_polyline.end() - 2);
    else if (Beside(before, end) && Beside(second, end) && AcrossCorner(third, end) && Beside(before, third))
        second = before;
}

void CDeviceContext::Rectangle(int x1, int y1, int x2, int y2)
{
    if (m_painter == nullptr)
        return;
    Flush();
    ApplyPen(m_pen);
    ApplyBrush();
    m_painter->drawRect(QRectF(ToDevice(x1, y1), ToDevice(x2, y2)).normalized());
}

void CDeviceContext::Ellipse(int left, int top, int right, int bottom)
{
    if (m_painter == nullptr)
        return;
    Flush();
    ApplyPen(m_pen);
    ApplyBrush();
    m_painter->drawEllipse(QRectF(ToDevice(left, top), ToDevice(right, bottom)).normalized());
}

void CDeviceContext::TextOut(int x, int y, const QString& text)
{
    if (m_painter == nullptr)
        return;
    Flush();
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
    Flush();
    ApplyPen(m_pen);
    QPainterPath path;
    path.addText(ToDevice(x, y) + QPointF(0.0, QFontMetricsF(m_font).ascent()), m_font, text);
    m_painter->strokePath(path, m_painter->pen());
}

void CDeviceContext::SetPixel(int x, int y, COLORREF color)
{
    if (m_painter == nullptr)
        return;
    Flush();
    const QPointF device = ToDevice(x, y);
    m_painter->fillRect(QRectF(std::floor(device.x()), std::floor(device.y()), 1.0, 1.0), ToColor(color));
}

void CDeviceContext::DrawPicture(const CPicture& picture, int left, int top, int right, int bottom)
{
    if (m_painter == nullptr)
        return;
    Flush();
    // The picture may leave the painter with a pen and brush of its own.
    ForgetPainterState();
    const QPointF topLeft = ToDevice(left, top);
    if (left == 0 && top == 0 && right == 0 && bottom == 0)
        picture.Render(*m_painter, QRectF(topLeft, QSizeF(picture.GetSize())));
    else
        picture.Render(*m_painter, QRectF(topLeft, ToDevice(right, bottom)));
}

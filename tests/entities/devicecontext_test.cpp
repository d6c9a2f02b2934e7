// How the device context hands a layer's drawing to the painter: the calls the painter
// gets, recorded by a paint engine, not the pixels (the view's golden images hold those).

#include "arccase.h"
#include "entitytest.h"

#include "entities/entarc.h"
#include "entities/entline.h"
#include "entities/enttext.h"
#include "entities/layer.h"
#include "entities/scaleddc.h"
#include "geometry/arc2d.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// One call the painter made on the engine: a polyline (its points), points, lines (how
// many in the call, and their ends), rectangles or text, with the pen's colour at the
// time.
struct EngineCall {
    enum Kind { Polyline, Points, Lines, Text, Rects, Path };
    Kind kind;
    int count;
    QRgb penColor;
    std::vector<QPoint> points;
};

class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::PainterPaths) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyPen) {
            ++penChanges;
            m_penColor = state.pen().color().rgb();
        }
        if (state.state() & QPaintEngine::DirtyBrush)
            m_brushStyle = state.brush().style();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override
    {
        ASSERT_EQ(mode, PolylineMode);
        calls.push_back({EngineCall::Polyline, count, m_penColor, std::vector<QPoint>(points, points + count)});
    }
    void drawPolygon(const QPointF*, int count, PolygonDrawMode) override
    {
        calls.push_back({EngineCall::Polyline, count, m_penColor, {}});
    }
    void drawPoints(const QPoint* points, int count) override
    {
        calls.push_back({EngineCall::Points, count, m_penColor, std::vector<QPoint>(points, points + count)});
    }
    void drawPoints(const QPointF*, int count) override { calls.push_back({EngineCall::Points, count, m_penColor, {}}); }
    void drawLines(const QLineF*, int count) override { calls.push_back({EngineCall::Lines, count, m_penColor, {}}); }
    void drawLines(const QLine* lines, int count) override
    {
        std::vector<QPoint> ends;
        for (int i = 0; i < count; ++i) {
            ends.push_back(lines[i].p1());
            ends.push_back(lines[i].p2());
        }
        calls.push_back({EngineCall::Lines, count, m_penColor, ends});
    }
    void drawRects(const QRectF*, int count) override { calls.push_back({EngineCall::Rects, count, m_penColor, {}}); }
    void drawPath(const QPainterPath& path) override
    {
        calls.push_back({EngineCall::Path, path.elementCount(), m_penColor, {}});
        paths.push_back(path);
        brushes.push_back(m_brushStyle);
    }
    void drawTextItem(const QPointF&, const QTextItem&) override
    {
        calls.push_back({EngineCall::Text, 1, m_penColor, {}});
    }

    std::vector<EngineCall> calls;
    // The paths drawn, and the style of the brush each was drawn with.
    std::vector<QPainterPath> paths;
    std::vector<Qt::BrushStyle> brushes;
    int penChanges = 0;

private:
    QRgb m_penColor = 0;
    Qt::BrushStyle m_brushStyle = Qt::NoBrush;
};

// A 400 x 300 pixel surface that paints on a RecordingEngine.
class RecordingDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return 400;
        case PdmHeight:
            return 300;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 1;
        }
    }

    mutable RecordingEngine engine;
};

// A layer drawn on the recording device, one logical unit per device pixel with y up:
// the model millimetre is 100 units, so the device shows 0..4 x 0..3 mm.
class LayerPaintTest : public ::testing::Test {
protected:
    LayerPaintTest() : m_layer(QStringLiteral("Part"), QString(), 0, int(RGB(0, 255, 0)), 0, PS_SOLID, false) {}

    const std::vector<EngineCall>& Paint()
    {
        QPainter painter(&m_device);
        painter.setPen(Qt::NoPen); // what the painter held before: not the layer's pen
        m_device.engine.penChanges = 0;
        {
            CDeviceContext dc(&painter);
            dc.SetViewportExt(1, -1);
            dc.SetViewportOrg(0, 300);
            m_layer.Draw(dc);
        }
        painter.end();
        return m_device.engine.calls;
    }

    CLayer m_layer;
    RecordingDevice m_device;
};

TEST_F(LayerPaintTest, AnArcGoesToThePainterAsOnePolylineWithThePenSetOnce)
{
    m_layer.AddEntity(std::make_unique<CEntArc>(CArc2D(CPoint2D(2, 1.5), 1.0, 0.0, 90.0)));
    const std::vector<EngineCall>& calls = Paint();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, EngineCall::Polyline);
    // The start, the ends of the loop's 41 chords but the first (which goes to the start
    // itself), and the end point truncated from just below, each on a pixel of its own.
    EXPECT_EQ(calls[0].count, 41);
    EXPECT_EQ(calls[0].points.front(), QPoint(300, 150));
    EXPECT_EQ(calls[0].points.back(), QPoint(200, 51));
    EXPECT_EQ(calls[0].penColor, qRgb(0, 255, 0));
    EXPECT_EQ(m_device.engine.penChanges, 1);
}

TEST_F(LayerPaintTest, LinesInOnePenWaitForOneCallAndThePenIsSetOnlyWhenItChanges)
{
    m_layer.AddEntity(std::make_unique<CEntLine>(CPoint2D(0.5, 0.5), CPoint2D(3, 1)));
    m_layer.AddEntity(std::make_unique<CEntLine>(CPoint2D(0.5, 1), CPoint2D(3, 1.5)));
    auto red = std::make_unique<CEntLine>(CPoint2D(0.5, 2), CPoint2D(3, 2.5));
    red->GetProp().SetColor(int(RGB(255, 0, 0)));
    m_layer.AddEntity(std::move(red));
    m_layer.AddEntity(std::make_unique<CEntLine>(CPoint2D(0.5, 2.5), CPoint2D(3, 2.8)));

    const std::vector<EngineCall>& calls = Paint();
    ASSERT_EQ(calls.size(), 3u);
    const QRgb colours[] = {qRgb(0, 255, 0), qRgb(255, 0, 0), qRgb(0, 255, 0)};
    const int counts[] = {2, 1, 1};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].kind, EngineCall::Lines);
        EXPECT_EQ(calls[i].count, counts[i]);
        EXPECT_EQ(calls[i].penColor, colours[i]);
    }
    EXPECT_EQ(calls[0].points, (std::vector<QPoint>{{50, 250}, {300, 200}, {50, 200}, {300, 150}}));
    EXPECT_EQ(m_device.engine.penChanges, 3);
}

TEST_F(LayerPaintTest, LinesArePaintedBeforeWhatIsDrawnAfterThem)
{
    m_layer.AddEntity(std::make_unique<CEntLine>(CPoint2D(0.5, 0.5), CPoint2D(3, 1)));
    m_layer.AddEntity(std::make_unique<CEntText>(CPoint2D(1, 2), QStringLiteral("A")));
    m_layer.AddEntity(std::make_unique<CEntLine>(CPoint2D(0.5, 1), CPoint2D(3, 1.5)));

    const std::vector<EngineCall>& calls = Paint();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, EngineCall::Lines);
    EXPECT_EQ(calls[1].kind, EngineCall::Text);
    EXPECT_EQ(calls[2].kind, EngineCall::Lines);
    // The text's colour does not stay on for the line after it.
    EXPECT_EQ(calls[2].penColor, qRgb(0, 255, 0));
}

TEST_F(LayerPaintTest, AChainInAnotherPenPaintsTheLinesWaitingFirst)
{
    m_layer.AddEntity(std::make_unique<CEntLine>(CPoint2D(0.5, 0.5), CPoint2D(3, 1)));
    auto arc = std::make_unique<CEntArc>(CArc2D(CPoint2D(2, 1.5), 1.0, 0.0, 90.0));
    arc->GetProp().SetColor(int(RGB(255, 0, 0)));
    m_layer.AddEntity(std::move(arc));
    m_layer.AddEntity(std::make_unique<CEntArc>(CArc2D(CPoint2D(2, 1.5), 0.5, 0.0, 90.0)));

    const std::vector<EngineCall>& calls = Paint();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, EngineCall::Lines);
    EXPECT_EQ(calls[0].penColor, qRgb(0, 255, 0));
    EXPECT_EQ(calls[1].kind, EngineCall::Polyline);
    EXPECT_EQ(calls[1].penColor, qRgb(255, 0, 0));
    EXPECT_EQ(calls[2].kind, EngineCall::Polyline);
    EXPECT_EQ(calls[2].penColor, qRgb(0, 255, 0));
}

TEST_F(LayerPaintTest, EntitiesBeyondThePaintedAreaCostNoCall)
{
    m_layer.AddEntity(std::make_unique<CEntLine>(CPoint2D(0.5, 0.5), CPoint2D(3, 1)));
    m_layer.AddEntity(std::make_unique<CEntLine>(CPoint2D(50, 50), CPoint2D(60, 60)));
    m_layer.AddEntity(std::make_unique<CEntArc>(CArc2D(CPoint2D(-20, 1), 5.0, 0.0, 360.0)));

    const std::vector<EngineCall>& calls = Paint();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].count, 1);
}

TEST_F(LayerPaintTest, AnEntitySmallerThanAPixelPaintsThatPixel)
{
    // A circle of 0.004 mm radius, 0.4 pixels, and a line 0.003 mm long.
    m_layer.AddEntity(std::make_unique<CEntArc>(CArc2D(CPoint2D(1, 1), 0.004, 0.0, 360.0)));
    m_layer.AddEntity(std::make_unique<CEntLine>(CPoint2D(2, 2), CPoint2D(2.003, 2)));

    const std::vector<EngineCall>& calls = Paint();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, EngineCall::Points);
    EXPECT_EQ(calls[0].points, (std::vector<QPoint>{QPoint(100, 200), QPoint(200, 100)}));
}

TEST_F(LayerPaintTest, AWidePenReachingInFromOutsideIsDrawn)
{
    // 3 mm below the bottom edge (its extents end 2 mm below it), with a pen 8 mm wide.
    auto line = std::make_unique<CEntLine>(CPoint2D(0.5, -3), CPoint2D(3, -3));
    line->GetProp().Set(-1, 8, -1);
    m_layer.AddEntity(std::move(line));
    EXPECT_EQ(Paint().size(), 1u);
}

// Arcs drawn at many zooms on a painter other than a raster image (a printer's, this
// recording one): the painter gets exactly the pixels that working out every chord gives,
// none repeated next to itself.
TEST(ArcChordPixelsTest, APainterOtherThanARasterImageGetsThePixelsOfEveryChord)
{
    const ArcCase cases[] = {
        {0, 0, 180, 15.0, 250.0},     {37, -12, 1000, 0.0, 360.0},  {-500, 300, 5000, 90.0, -270.0},
        {10, 10, 64, 33.3, 17.0},     {0, 0, 20000, 181.0, 359.9},  {-3, 7, 7, -45.0, 300.0},
        {123, 456, 2500, 270.0, -90.0}, {0, 0, 0, 0.0, 360.0},      {99, -99, 333, 359.0, -360.0},
    };
    for (const int unitsPerPixel : {1, 3, 10, 37, 100, 400, 5000}) {
        const auto map = [unitsPerPixel](CDeviceContext& dc) {
            dc.SetWindowExt(unitsPerPixel, unitsPerPixel);
            dc.SetViewportExt(1, -1);
            dc.SetViewportOrg(200, 150);
        };
        for (const ArcCase& c : cases) {
            RecordingDC every;
            map(every);
            DrawArcChords(every, c.cx, c.cy, c.radius, c.start, c.sweep);
            std::vector<QPoint> expected;
            for (const DrawCall& call : every.calls) {
                const QPoint pixel = every.LPtoDP(call.a);
                if (expected.empty() || expected.back() != pixel)
                    expected.push_back(pixel);
            }

            RecordingDevice device;
            QPainter painter(&device);
            {
                CDeviceContext dc(&painter);
                map(dc);
                dc.Arc(c.cx, c.cy, c.radius, c.start, c.sweep);
            }
            painter.end();
            const std::vector<EngineCall>& calls = device.engine.calls;
            ASSERT_EQ(calls.size(), 1u);
            const EngineCall::Kind kind = expected.size() == 1   ? EngineCall::Points
                                          : expected.size() == 2 ? EngineCall::Lines
                                                                 : EngineCall::Polyline;
            EXPECT_EQ(calls[0].kind, kind);
            EXPECT_EQ(calls[0].points, expected) << unitsPerPixel << " units per pixel, radius " << c.radius
                                                 << ", start " << c.start << ", sweep " << c.sweep;
        }
    }
}

// A context that draws curves (a printer's), with so many logical units a device pixel
// and y up, centred on the device's origin.
void MapForCurves(CDeviceContext& dc, int unitsPerPixel)
{
    dc.SetDrawsCurves(true);
    dc.SetWindowExt(unitsPerPixel, unitsPerPixel);
    dc.SetViewportExt(1, -1);
}

// The points of a path's elements and, along its curves, many points between them.
std::vector<QPointF> PathSamples(const QPainterPath& path)
{
    std::vector<QPointF> samples;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if (e.type != QPainterPath::CurveToElement) {
            samples.emplace_back(e.x, e.y);
            continue;
        }
        const QPointF p0 = samples.back();
        const QPointF p1 = path.elementAt(i);
        const QPointF p2 = path.elementAt(i + 1);
        const QPointF p3 = path.elementAt(i + 2);
        for (int k = 1; k <= 64; ++k) {
            const double t = k / 64.0;
            const double u = 1.0 - t;
            samples.push_back(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
        }
        i += 2;
    }
    return samples;
}

// Arcs on a context that draws curves, from a few pixels across to far wider than the
// device, both ways round: the painter gets one path of cubic curves, a quarter turn at
// most each (more only where the circle is wide enough to need them), that runs along the
// circle from the arc's start to its end within a pixel (a quarter of one, and the
// rounding of its points to whole pixels), and the truncation of its ends to logical
// units. QPainter's own arcs would leave a wide circle by 0.4 % of its radius.
TEST(ArcCurvesTest, AnArcBecomesCurvesAlongItsCircle)
{
    const ArcCase cases[] = {
        {0, 0, 180, 15.0, 250.0},     {37, -12, 1000, 0.0, 360.0},   {-500, 300, 5000, 90.0, -270.0},
        {10, 10, 64, 33.3, 17.0},     {0, 0, 2000000, 181.0, 359.9}, {-3, 7, 700, -45.0, 300.0},
        {123, 456, 2500, 270.0, -90.0}, {99, -99, 333333, 359.0, -360.0}, {0, 0, 50000000, 10.0, 120.0},
    };
    for (const int unitsPerPixel : {1, 3, 10, 100}) {
        for (const ArcCase& c : cases) {
            SCOPED_TRACE(testing::Message() << unitsPerPixel << " units per pixel, radius " << c.radius << ", start "
                                            << c.start << ", sweep " << c.sweep);
            RecordingDevice device;
            QPainter painter(&device);
            {
                CDeviceContext dc(&painter);
                MapForCurves(dc, unitsPerPixel);
                dc.Arc(c.cx, c.cy, c.radius, c.start, c.sweep);
            }
            painter.end();
            // The curves start and end where the chords do, but that a full turn closes
            // on the pixel it starts from.
            RecordingDC chords;
            MapForCurves(chords, unitsPerPixel);
            DrawArcChords(chords, c.cx, c.cy, c.radius, c.start, c.sweep);
            const QPoint startPixel = chords.LPtoDP(chords.calls.front().a);
            const QPoint endPixel = std::fabs(c.sweep) == 360.0 ? startPixel : chords.LPtoDP(chords.calls.back().a);
            ASSERT_EQ(device.engine.paths.size(), 1u);
            const QPainterPath& path = device.engine.paths[0];
            EXPECT_EQ(device.engine.brushes[0], Qt::NoBrush);
            const double pixelRadius = double(c.radius) / unitsPerPixel;
            const int quarterTurns = int(std::ceil(std::fabs(c.sweep) / 90.0 - 1e-9));
            int curves = 0;
            for (int i = 0; i < path.elementCount(); ++i)
                curves += path.elementAt(i).type == QPainterPath::CurveToElement ? 1 : 0;
            EXPECT_EQ(path.elementCount(), 1 + 3 * curves);
            EXPECT_GE(curves, quarterTurns);
            if (pixelRadius < 900.0) {
                EXPECT_EQ(curves, quarterTurns);
            }
            EXPECT_EQ(path.elementAt(0).type, QPainterPath::MoveToElement);
            EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(startPixel));
            EXPECT_EQ(QPointF(path.elementAt(path.elementCount() - 1)), QPointF(endPixel));

            // Along the circle (y turned down on the device), turning the arc's way
            // through its sweep.
            const QPointF centre(double(c.cx) / unitsPerPixel, -double(c.cy) / unitsPerPixel);
            double worst = 0.0;
            double turned = 0.0;
            double previous = 0.0;
            bool backwards = false;
            const std::vector<QPointF> samples = PathSamples(path);
            for (std::size_t i = 0; i < samples.size(); ++i) {
                const QPointF d = samples[i] - centre;
                worst = std::max(worst, std::fabs(std::hypot(d.x(), d.y()) - pixelRadius));
                const double angle = std::atan2(-d.y(), d.x());
                if (i > 0) {
                    const double step = std::remainder(angle - previous, 2 * M_PI);
                    turned += step;
                    backwards = backwards || step * c.sweep < -1e-3;
                }
                previous = angle;
            }
            EXPECT_LE(worst, 1.0 + std::sqrt(2.0) / unitsPerPixel);
            EXPECT_FALSE(backwards);
            EXPECT_NEAR(turned, qDegreesToRadians(c.sweep), 2.0 / pixelRadius + 1e-5);
        }
    }
}

// A chain of lines and arcs on a context that draws curves is one path, so that a
// pattern runs on along it; the lines join the curves at whole device pixels.
TEST(ArcCurvesTest, AChainWithArcsIsOnePath)
{
    RecordingDevice device;
    QPainter painter(&device);
    {
        CDeviceContext dc(&painter);
        MapForCurves(dc, 10);
        dc.SelectPen(LogicalPen{PS_DASH, 0, RGB(0, 0, 0)});
        // Arcs from 0 degrees, whose start points are exact.
        dc.MoveTo(-1000, 0);
        dc.LineTo(500, 0);
        dc.Arc(0, 0, 500, 0.0, 180.0); // to (-499, 0)
        dc.LineTo(-1000, 0);
        dc.Arc(-1500, 0, 500, 0.0, -90.0); // to (-1500, -499)
    }
    painter.end();
    ASSERT_EQ(device.engine.calls.size(), 1u);
    const QPainterPath& path = device.engine.paths[0];
    const std::vector<QPainterPath::ElementType> types = {
        QPainterPath::MoveToElement,  QPainterPath::LineToElement,      QPainterPath::CurveToElement,
        QPainterPath::CurveToDataElement, QPainterPath::CurveToDataElement, QPainterPath::CurveToElement,
        QPainterPath::CurveToDataElement, QPainterPath::CurveToDataElement, QPainterPath::LineToElement,
        QPainterPath::CurveToElement, QPainterPath::CurveToDataElement, QPainterPath::CurveToDataElement,
    };
    ASSERT_EQ(path.elementCount(), int(types.size()));
    for (int i = 0; i < path.elementCount(); ++i)
        EXPECT_EQ(path.elementAt(i).type, types[std::size_t(i)]) << i;
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(-100, 0));
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(50, 0));
    EXPECT_EQ(QPointF(path.elementAt(7)), QPointF(-50, 0));
    EXPECT_EQ(QPointF(path.elementAt(8)), QPointF(-100, 0));
    EXPECT_EQ(QPointF(path.elementAt(11)), QPointF(-150, 50));
}

// An arc on a context that draws curves that stays within the pixel it starts on paints
// that pixel, as in chords.
TEST(ArcCurvesTest, AnArcWithinAPixelPaintsThatPixel)
{
    RecordingDevice device;
    QPainter painter(&device);
    {
        CDeviceContext dc(&painter);
        MapForCurves(dc, 100);
        dc.Arc(0, 0, 20, 0.0, 360.0);
    }
    painter.end();
    ASSERT_EQ(device.engine.calls.size(), 1u);
    EXPECT_EQ(device.engine.calls[0].kind, EngineCall::Points);
    EXPECT_EQ(device.engine.calls[0].points, std::vector<QPoint>{QPoint(0, 0)});
}

// Device pixels are rounded half away from zero: a value just under a half, whose sum
// with a half rounds up to a whole number, stays short of it.
TEST(ClampedRoundTest, HalvesGoAwayFromZeroAndTheDoublesJustUnderThemDoNot)
{
    constexpr int MAX = std::numeric_limits<int>::max();
    constexpr int MIN = std::numeric_limits<int>::min();
    const struct {
        double value;
        int rounded;
    } cases[] = {
        {0.0, 0},
        {0.49999999999999994, 0},
        {-0.49999999999999994, 0},
        {0.5, 1},
        {-0.5, -1},
        {std::nextafter(1.5, 0.0), 1},
        {1.5, 2},
        {2.5, 3},
        {-2.5, -3},
        {std::nextafter(-2.5, 0.0), -2},
        {2147483646.5, MAX},
        {std::nextafter(2147483646.5, 0.0), MAX - 1},
        {-2147483647.5, MIN},
        {1e300, MAX},
        {-1e300, MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClampedRound(c.value), c.rounded) << c.value;
}

} // namespace

namespace {

// What the device context paints, on an image of that format, for single pixels (some
// off the image) in one pen, after the painter was set up by prepare.
QImage PaintPixels(QImage::Format format, const std::vector<QPoint>& pixels, bool throughContext,
                   const std::function<void(QPainter&)>& prepare)
{
    QImage image(64, 48, format);
    image.fill(qRgb(30, 60, 90));
    QPainter painter(&image);
    prepare(painter);
    if (throughContext) {
        CDeviceContext dc(&painter);
        dc.SelectPen(LogicalPen{PS_SOLID, 0, RGB(250, 120, 10)});
        for (const QPoint& pixel : pixels) {
            dc.MoveTo(pixel.x(), pixel.y());
            dc.LineTo(pixel.x(), pixel.y());
        }
    } else {
        QPen pen(QColor(250, 120, 10));
        pen.setWidth(0);
        painter.setPen(pen);
        painter.drawPoints(pixels.data(), int(pixels.size()));
    }
    painter.end();
    return image;
}

} // namespace

// Waiting pixels may be set straight in a 32-bit image's memory: whatever the format
// and the painter's state, the picture is the one the painter paints for those points.
TEST(WaitingPixelsTest, PaintWhatThePainterPaintsForThePoints)
{
    std::vector<QPoint> pixels;
    for (int i = 0; i < 400; ++i)
        pixels.emplace_back((i * 37) % 80 - 8, (i * 53) % 64 - 8); // a margin of 8 off each side
    const std::vector<std::pair<const char*, std::function<void(QPainter&)>>> states = {
        {"plain", [](QPainter&) {}},
        {"half opaque", [](QPainter& painter) { painter.setOpacity(0.5); }},
        {"clipped", [](QPainter& painter) { painter.setClipRect(QRect(10, 10, 30, 20)); }},
        {"exclusive-or", [](QPainter& painter) { painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination); }},
        {"moved", [](QPainter& painter) { painter.translate(3, -2); }},
    };
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
                                        QImage::Format_RGB888, QImage::Format_RGB16}) {
        for (const auto& [name, prepare] : states) {
            SCOPED_TRACE(std::string(name) + ", format " + std::to_string(int(format)));
            EXPECT_EQ(PaintPixels(format, pixels, true, prepare), PaintPixels(format, pixels, false, prepare));
        }
    }
}

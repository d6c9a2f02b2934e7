// Repainting the drawing view of 10 000, 100 000 and 1 000 000 lines and arcs at 1600 x
// 1000 pixels, beside a plain QPainter program that draws the same picture the fastest
// plain way: the entities outside the window skipped, every line in one drawLines, and
// each arc one drawPolyline of as many chords as its pixel radius asks for (each chord
// leaves the arc by at most a quarter of a pixel). That plain drawing is the limit for
// this design, and the ratio shows what the view's mapping, the entities' pens and layers
// cost on top of it. The view zoomed to a window of 1 % of the drawing's area is measured
// against the plain drawing of that window.

#include "document/kestrovadoc.h"
#include "entities/entarc.h"
#include "entities/entline.h"
#include "entities/layer.h"
#include "platform/profile.h"
#include "ratioreporter.h"
#include "view/kestrovaview.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtMath>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

const QSize CLIENT(1600, 1000);
// A grid of cells of 4 mm, alternately a line and an arc; the benchmark's argument is the
// number of entities.
constexpr double CELL = 4.0;
constexpr int ENTITIES_PER_LAYER = 50000; // a layer holds at most 65535 entities
constexpr double ARC_RADIUS = 1.8;
constexpr double ARC_START = 15.0;
constexpr double ARC_SWEEP = 250.0;
const COLORREF LAYER_COLOR = RGB(0, 255, 0);

// The grid of each entity count: columns and rows in the ratio of the client.
struct Grid {
    int columns;
    int rows;
};

Grid GridOf(int entities)
{
    switch (entities) {
    case 10000:
        return {125, 80};
    case 100000:
        return {400, 250};
    default:
        return {1250, 800};
    }
}

CPoint2D LineStart(int column, int row) { return CPoint2D(column * CELL, row * CELL); }
CPoint2D LineEnd(int column, int row) { return CPoint2D(column * CELL + 2.8, row * CELL + 1.6); }
CPoint2D ArcCentre(int column, int row) { return CPoint2D(column * CELL + 2.0, row * CELL + 2.0); }
bool IsLine(int column, int row) { return (column + row) % 2 == 0; }

// The job in a view of the client size, built once; the profile goes to a temporary
// folder so that the view's settings never reach the user's.
struct BenchView {
    explicit BenchView(int entities) : grid(GridOf(entities))
    {
        RedirectProfile(folder.filePath(QStringLiteral("user.ini")), folder.filePath(QStringLiteral("machine.ini")));
        const int layerCount = (grid.columns * grid.rows + ENTITIES_PER_LAYER - 1) / ENTITIES_PER_LAYER;
        for (int i = 0; i < layerCount; ++i)
            doc.AddLayer(std::make_unique<CLayer>(QStringLiteral("Layer %1").arg(i), QString(), 0, int(LAYER_COLOR), 0, 0,
                                                  false));
        for (int row = 0; row < grid.rows; ++row) {
            for (int column = 0; column < grid.columns; ++column) {
                CLayer& layer = *doc.GetLayer(doc.GetLayerCount() - 1 - row % layerCount);
                if (IsLine(column, row))
                    layer.AddEntity(std::make_unique<CEntLine>(LineStart(column, row), LineEnd(column, row)));
                else
                    layer.AddEntity(
                        std::make_unique<CEntArc>(CArc2D(ArcCentre(column, row), ARC_RADIUS, ARC_START, ARC_SWEEP)));
            }
        }
        view = std::make_unique<CKestrovaView>(doc);
        view->resize(CLIENT);
        view->show();
        view->OnInitialUpdate();
        // The scroll bars take their room from the view: grow it until the client fits.
        view->resize(CLIENT * 2 - view->viewport()->size());
        view->ZoomToExtents();
        full = view->GetViewExtents().GetWindow();
    }

    Grid grid;
    QTemporaryDir folder;
    CKestrovaDoc doc;
    std::unique_ptr<CKestrovaView> view;
    CBox2D full;
};

// Made for the size asked for and kept until another size is asked for; removed before
// the application ends.
std::unique_ptr<BenchView> g_view;
int g_viewEntities = 0;

BenchView& View(const benchmark::State& state)
{
    if (!g_view || g_viewEntities != state.range(0)) {
        g_view.reset();
        g_viewEntities = int(state.range(0));
        g_view = std::make_unique<BenchView>(g_viewEntities);
    }
    return *g_view;
}

// A window of a tenth of the drawing's width and height around its centre.
CBox2D ZoomedWindow(const CBox2D& full)
{
    const CPoint2D centre((full.xmin + full.xmax) / 2, (full.ymin + full.ymax) / 2);
    const double w = full.GetWidth() / 20;
    const double h = full.GetHeight() / 20;
    return CBox2D(centre.x - w, centre.y - h, centre.x + w, centre.y + h);
}

CBox2D Window(const BenchView& bench, bool zoomed) { return zoomed ? ZoomedWindow(bench.full) : bench.full; }

void Repaint(benchmark::State& state, bool zoomed)
{
    BenchView& bench = View(state);
    bench.view->SetZoomWindow(Window(bench, zoomed));
    for (auto _ : state) {
        bench.view->InvalidateAll();
        benchmark::DoNotOptimize(bench.view->GetImage().constBits());
    }
    state.counters["width"] = bench.view->viewport()->width();
    state.counters["height"] = bench.view->viewport()->height();
}

void RepaintAll(benchmark::State& state) { Repaint(state, false); }
void RepaintZoomed(benchmark::State& state) { Repaint(state, true); }

// The chords of an arc of that pixel radius over that sweep in radians, none leaving the
// arc by more than a quarter of a pixel: a chord of angle a leaves it by r (1 - cos a/2).
int ChordCount(double pixelRadius, double sweep)
{
    if (pixelRadius <= 0.25)
        return 1;
    const double chordAngle = 2.0 * std::acos(1.0 - 0.25 / pixelRadius);
    return std::max(1, int(std::ceil(std::fabs(sweep) / chordAngle)));
}

// The plain drawing of the view's window: each entity's device box tested against the
// image, the shown lines gathered into one drawLines, each shown arc one drawPolyline.
void PlainQPainter(benchmark::State& state, bool zoomed)
{
    BenchView& bench = View(state);
    bench.view->SetZoomWindow(Window(bench, zoomed));
    const CViewMapping mapping = bench.view->GetMapping();
    const double scaleX = double(mapping.GetViewportExt().width()) / mapping.GetWindowExt().width();
    const double scaleY = double(mapping.GetViewportExt().height()) / mapping.GetWindowExt().height();
    const auto device = [&](const CPoint2D& p) {
        return QPointF((p.x * mapping.GetDrawScale() - mapping.GetWindowOrg().x()) * scaleX + mapping.GetViewportOrg().x(),
                       (p.y * mapping.GetDrawScale() - mapping.GetWindowOrg().y()) * scaleY + mapping.GetViewportOrg().y());
    };
    const QSize size = bench.view->viewport()->size();
    // A pixel's margin, for the pen.
    const QRectF shown = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(-1, -1, 1, 1);
    const double radius = ARC_RADIUS * mapping.GetDrawScale() * std::fabs(scaleX);
    const double start = qDegreesToRadians(ARC_START);
    const double sweep = qDegreesToRadians(ARC_SWEEP);
    const int chords = ChordCount(radius, sweep);
    // y turns round on the screen.
    std::vector<QPointF> unitChords;
    for (int i = 0; i <= chords; ++i) {
        const double angle = start + sweep * i / chords;
        unitChords.emplace_back(std::cos(angle) * radius, std::sin(angle) * radius * (scaleY < 0 ? -1.0 : 1.0));
    }

    QImage image(size, QImage::Format_RGB32);
    QPen pen(QColor(GetRValue(LAYER_COLOR), GetGValue(LAYER_COLOR), GetBValue(LAYER_COLOR)));
    pen.setWidth(0);
    std::vector<QLineF> lines;
    std::vector<QPointF> arc(unitChords.size());
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setPen(pen);
        lines.clear();
        for (int row = 0; row < bench.grid.rows; ++row) {
            for (int column = 0; column < bench.grid.columns; ++column) {
                if (IsLine(column, row)) {
                    const QLineF line(device(LineStart(column, row)), device(LineEnd(column, row)));
                    if (shown.intersects(QRectF(line.p1(), line.p2()).normalized()))
                        lines.push_back(line);
                } else {
                    const QPointF centre = device(ArcCentre(column, row));
                    if (!shown.intersects(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius)))
                        continue;
                    for (std::size_t i = 0; i < arc.size(); ++i)
                        arc[i] = centre + unitChords[i];
                    painter.drawPolyline(arc.data(), int(arc.size()));
                }
            }
        }
        painter.drawLines(lines.data(), int(lines.size()));
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["chords"] = chords;
}

void PlainAll(benchmark::State& state) { PlainQPainter(state, false); }
void PlainZoomed(benchmark::State& state) { PlainQPainter(state, true); }

// Each size's benchmarks one after the other, so that each view is built once; the
// time is long enough for the largest to take several iterations (one alone swings).
#define REPAINT_BENCHMARKS(entities, seconds)                                                                         \
    BENCHMARK(PlainAll)->Arg(entities)->Unit(benchmark::kMillisecond)->MinTime(seconds);                              \
    BENCHMARK(RepaintAll)->Arg(entities)->Unit(benchmark::kMillisecond)->MinTime(seconds);                            \
    BENCHMARK(PlainZoomed)->Arg(entities)->Unit(benchmark::kMillisecond)->MinTime(seconds);                           \
    BENCHMARK(RepaintZoomed)->Arg(entities)->Unit(benchmark::kMillisecond)->MinTime(seconds)

REPAINT_BENCHMARKS(10000, 1.0);
REPAINT_BENCHMARKS(100000, 1.0);
REPAINT_BENCHMARKS(1000000, 3.0);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<RatioPair> ratios;
    for (const char* size : {"/10000", "/100000", "/1000000"}) {
        ratios.emplace_back("RepaintAll" + std::string(size), "PlainAll" + std::string(size));
        ratios.emplace_back("RepaintZoomed" + std::string(size), "PlainZoomed" + std::string(size));
    }
    const int result = RunWithRatios(argc, argv, ratios);
    g_view.reset();
    return result;
}

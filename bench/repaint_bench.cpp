// Repainting the drawing view of 100 000 lines and arcs at 1600 x 1000 pixels, beside a
// bare QPainter that draws the same lines and arcs with one call each and the pen set
// once: that bare drawing is the limit for this design, and the ratio shows what the
// view's mapping, the entities' pens and the arcs' chords cost on top of it. The view
// zoomed to a window of 1 % of the drawing's area shows what the entities outside the
// window still cost. Arcs are drawn as chords of 0.04 radians, which the picture keeps;
// painting every one of those chords as a line of its own (BareChords) shows what
// joining them at whole pixels and leaving out those that stay on one pixel saves.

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

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QSize CLIENT(1600, 1000);
// A grid of 400 x 250 cells of 4 mm, alternately a line and an arc.
constexpr int COLUMNS = 400;
constexpr int ROWS = 250;
constexpr double CELL = 4.0;
constexpr int LAYER_COUNT = 2; // a layer holds at most 65535 entities
constexpr double ARC_RADIUS = 1.8;
constexpr double ARC_START = 15.0;
constexpr double ARC_SWEEP = 250.0;
const COLORREF LAYER_COLOR = RGB(0, 255, 0);

CPoint2D LineStart(int column, int row) { return CPoint2D(column * CELL, row * CELL); }
CPoint2D LineEnd(int column, int row) { return CPoint2D(column * CELL + 2.8, row * CELL + 1.6); }
CPoint2D ArcCentre(int column, int row) { return CPoint2D(column * CELL + 2.0, row * CELL + 2.0); }
bool IsLine(int column, int row) { return (column + row) % 2 == 0; }

// The job in a view of the client size, built once; the profile goes to a temporary
// folder so that the view's settings never reach the user's.
struct BenchView {
    BenchView()
    {
        RedirectProfile(folder.filePath(QStringLiteral("user.ini")), folder.filePath(QStringLiteral("machine.ini")));
        for (int i = 0; i < LAYER_COUNT; ++i)
            doc.AddLayer(std::make_unique<CLayer>(QStringLiteral("Layer %1").arg(i), QString(), 0, int(LAYER_COLOR), 0, 0,
                                                  false));
        for (int row = 0; row < ROWS; ++row) {
            for (int column = 0; column < COLUMNS; ++column) {
                CLayer& layer = *doc.GetLayer(doc.GetLayerCount() - 1 - row % LAYER_COUNT);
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

    QTemporaryDir folder;
    CKestrovaDoc doc;
    std::unique_ptr<CKestrovaView> view;
    CBox2D full;
};

// Made by the first benchmark and removed before the application ends.
std::unique_ptr<BenchView> g_view;

BenchView& View()
{
    if (!g_view)
        g_view = std::make_unique<BenchView>();
    return *g_view;
}

void Repaint(benchmark::State& state, const CBox2D& window)
{
    BenchView& bench = View();
    bench.view->SetZoomWindow(window);
    for (auto _ : state) {
        bench.view->InvalidateAll();
        benchmark::DoNotOptimize(bench.view->GetImage().constBits());
    }
    state.counters["width"] = bench.view->viewport()->width();
    state.counters["height"] = bench.view->viewport()->height();
}

void RepaintAll(benchmark::State& state) { Repaint(state, View().full); }

// A window of a tenth of the drawing's width and height around its centre.
void RepaintZoomed(benchmark::State& state)
{
    const CBox2D& full = View().full;
    const CPoint2D centre((full.xmin + full.xmax) / 2, (full.ymin + full.ymax) / 2);
    const double w = full.GetWidth() / 20;
    const double h = full.GetHeight() / 20;
    Repaint(state, CBox2D(centre.x - w, centre.y - h, centre.x + w, centre.y + h));
}

// Collects the lines an entity draws, in device coordinates, instead of painting them.
class LineCollector : public CDeviceContext {
public:
    void LineTo(int x, int y) override
    {
        lines.emplace_back(ToDevice(GetCurrentPosition().x(), GetCurrentPosition().y()), ToDevice(x, y));
        CDeviceContext::LineTo(x, y);
    }

    std::vector<QLineF> lines;
};

// Paints with the layer's hairline pen on a cleared image of that size, once per
// iteration: the bare drawings the repaint is measured against.
template <class Paint>
void PaintBare(benchmark::State& state, const QSize& size, Paint paint)
{
    QImage image(size, QImage::Format_RGB32);
    QPen pen(QColor(GetRValue(LAYER_COLOR), GetGValue(LAYER_COLOR), GetBValue(LAYER_COLOR)));
    pen.setWidth(0);
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setPen(pen);
        paint(painter);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Every chord of the repaint (worked out without a painter, so none is left out), worked
// out beforehand and handed to QPainter with one call per entity.
void BareChords(benchmark::State& state)
{
    BenchView& bench = View();
    bench.view->SetZoomWindow(bench.full);
    std::vector<std::vector<QLineF>> entities;
    for (int i = 0; i < bench.doc.GetLayerCount(); ++i) {
        for (const auto& entity : bench.doc.GetLayer(i)->GetEntities()) {
            LineCollector collector;
            bench.view->OnPrepareDC(collector);
            entity->Draw(collector);
            entities.push_back(std::move(collector.lines));
        }
    }
    PaintBare(state, bench.view->viewport()->size(), [&](QPainter& painter) {
        for (const std::vector<QLineF>& lines : entities)
            painter.drawLines(lines.data(), int(lines.size()));
    });
}

// The limit: the same lines and arcs drawn with QPainter directly, in the view's mapping,
// one call each.
void BareQPainter(benchmark::State& state)
{
    BenchView& bench = View();
    bench.view->SetZoomWindow(bench.full);
    const CViewMapping mapping = bench.view->GetMapping();
    const double scaleX = double(mapping.GetViewportExt().width()) / mapping.GetWindowExt().width();
    const double scaleY = double(mapping.GetViewportExt().height()) / mapping.GetWindowExt().height();
    const auto device = [&](const CPoint2D& p) {
        return QPointF((p.x * mapping.GetDrawScale() - mapping.GetWindowOrg().x()) * scaleX + mapping.GetViewportOrg().x(),
                       (p.y * mapping.GetDrawScale() - mapping.GetWindowOrg().y()) * scaleY + mapping.GetViewportOrg().y());
    };
    const double radius = ARC_RADIUS * mapping.GetDrawScale() * scaleX;
    PaintBare(state, bench.view->viewport()->size(), [&](QPainter& painter) {
        for (int row = 0; row < ROWS; ++row) {
            for (int column = 0; column < COLUMNS; ++column) {
                if (IsLine(column, row)) {
                    painter.drawLine(device(LineStart(column, row)), device(LineEnd(column, row)));
                } else {
                    const QPointF centre = device(ArcCentre(column, row));
                    painter.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius),
                                    int(ARC_START * 16), int(ARC_SWEEP * 16));
                }
            }
        }
    });
}

BENCHMARK(BareQPainter)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BareChords)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(RepaintAll)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(RepaintZoomed)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int result = RunWithRatios(argc, argv, {{"RepaintAll", "BareQPainter"}, {"RepaintAll", "BareChords"}, {"RepaintZoomed", "RepaintAll"}});
    g_view.reset();
    return result;
}

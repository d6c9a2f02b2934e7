// Printing the drawings of 100 000 and 1 000 000 entities that bench_dxf writes
// (griddrawing.h) to a PDF file on A4 paper at 1200 dpi, the resolution the program
// prints at, beside a plain QPainter program that draws the same lines and arcs on the same
// page at the same fit the fastest plain way: the whole drawing one QPainterPath drawn
// once, its points on whole device pixels. That plain drawing is
// the limit for this design, and the ratio shows what the view's mapping, the entities'
// pens and layers cost on top of it. The job holds what importing the DXF file gives,
// spread over layers.
//
// The drawing of 1 000 000 entities takes a while (and about 1 GB); the option
// --benchmark_filter=/100000/ runs the smaller one alone. "bench_print --write-job 100
// job.prj" writes the job of 100 rows, for timing "kestrova -pt job.prj out.pdf".

#include "document/exchange/dxfreader.h"
#include "document/kestrovadoc.h"
#include "entities/entpline.h"
#include "entities/layer.h"
#include "griddrawing.h"
#include "platform/profile.h"
#include "ratioreporter.h"
#include "view/kestrovaview.h"

#include <QApplication>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

// A layer holds at most 65 535 entities.
constexpr int ENTITIES_PER_LAYER = 50000;
// QPrinter::HighResolution's, at which the program prints.
constexpr int DOTS_PER_INCH = 1200;

// A PDF writer for A4 paper at the program's resolution.
std::unique_ptr<QPdfWriter> PdfWriter(const QString& path)
{
    auto writer = std::make_unique<QPdfWriter>(path);
    writer->setPageSize(QPageSize(QPageSize::A4));
    writer->setResolution(DOTS_PER_INCH);
    return writer;
}

// The job of the drawing of that many rows, imported from its DXF file, in a view; the
// profile goes to a temporary folder so that the view's settings never reach the user's.
struct BenchJob {
    explicit BenchJob(int rows) : drawing(griddrawing::MakeDrawing(rows))
    {
        RedirectProfile(folder.filePath(QStringLiteral("user.ini")), folder.filePath(QStringLiteral("machine.ini")));
        const QString dxf = folder.filePath(QStringLiteral("drawing.dxf"));
        griddrawing::Export(dxf, drawing);
        CDxfReader reader(dxf, 1.0);
        if (!reader.Open() || !reader.ReadEntities())
            std::abort();
        int index = 0;
        for (auto& contour : reader.GetContours()) {
            if (index++ % ENTITIES_PER_LAYER == 0)
                doc.AddLayer(std::make_unique<CLayer>(QStringLiteral("Part %1").arg(index / ENTITIES_PER_LAYER),
                                                      QString(), 0, 0, 0, 0, false));
            contour->RecalcExtents();
            doc.GetLayer(doc.GetLayerCount() - 1)->AddEntity(CreateEntityFromContour(std::move(contour)));
        }
        view = std::make_unique<CKestrovaView>(doc);
        view->OnInitialUpdate();
    }

    // The drawing as written to the file, for the plain program.
    ContourArray drawing;
    QTemporaryDir folder;
    CKestrovaDoc doc;
    std::unique_ptr<CKestrovaView> view;
};

// Made for the size asked for and kept until another size is asked for; removed before
// the application ends.
std::unique_ptr<BenchJob> g_job;
int g_jobRows = 0;

BenchJob& Job(int rows)
{
    if (!g_job || g_jobRows != rows) {
        g_job.reset();
        g_jobRows = rows;
        g_job = std::make_unique<BenchJob>(rows);
    }
    return *g_job;
}

// The benchmark's argument is the number of entities the DXF file holds.
int Rows(const benchmark::State& state)
{
    return int(state.range(0)) / (griddrawing::COLUMNS * griddrawing::ENTITIES_PER_CELL);
}

QString OutputPath(const BenchJob& job, const char* name)
{
    return job.folder.filePath(QString::fromLatin1(name) + QStringLiteral(".pdf"));
}

// Reports the size of the file printed and the CPU seconds of an iteration (of all
// threads, though printing takes one), which a busy machine leaves alone.
void ReportPrinted(benchmark::State& state, const QString& path, std::clock_t cpuStart)
{
    state.counters["MB"] = double(QFile(path).size()) / 1e6;
    const double iterations = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["cpu_s"] = double(std::clock() - cpuStart) / CLOCKS_PER_SEC / iterations;
}

void PrintPage(benchmark::State& state)
{
    BenchJob& job = Job(Rows(state));
    const QString path = OutputPath(job, "printed");
    const std::clock_t cpuStart = std::clock();
    for (auto _ : state) {
        const std::unique_ptr<QPdfWriter> writer = PdfWriter(path);
        QPainter painter(writer.get());
        job.view->PrintPage(painter);
    }
    ReportPrinted(state, path, cpuStart);
}

// The plain program, at the program's own page fit: the whole drawing one path, each
// contour a subpath of its lines, arcs and circles, every point mapped to the device with
// doubles and put on its whole device pixel (the finest the page can show, and the
// shortest numbers in the file).
void PlainPdf(benchmark::State& state)
{
    BenchJob& job = Job(Rows(state));
    const QString path = OutputPath(job, "plain");
    const QSize page = [&] {
        const std::unique_ptr<QPdfWriter> writer = PdfWriter(path);
        return QSize(writer->width(), writer->height());
    }();
    job.doc.RecalcExtents();
    const CViewMapping mapping = job.view->GetPrintMapping(page);
    const double scale = mapping.GetDrawScale();
    const double sx = double(mapping.GetViewportExt().width()) / mapping.GetWindowExt().width() * scale;
    const double sy = double(mapping.GetViewportExt().height()) / mapping.GetWindowExt().height() * scale;
    const double ox = mapping.GetViewportOrg().x() - mapping.GetWindowOrg().x() * sx / scale;
    const double oy = mapping.GetViewportOrg().y() - mapping.GetWindowOrg().y() * sy / scale;
    const auto device = [&](const CPoint2D& p) {
        return QPointF(std::round(p.x * sx + ox), std::round(p.y * sy + oy));
    };
    const std::clock_t cpuStart = std::clock();
    for (auto _ : state) {
        const std::unique_ptr<QPdfWriter> writer = PdfWriter(path);
        QPainter painter(writer.get());
        painter.setPen(QPen(Qt::black, 0));
        QPainterPath drawing;
        for (const auto& contour : job.drawing) {
            for (int i = 0; i < contour->GetCount(); ++i) {
                const CCurve2D& segment = *contour->GetAt(i);
                if (i == 0)
                    drawing.moveTo(device(segment.GetStartPoint()));
                if (segment.GetKind() != CURVE_ARC) {
                    drawing.lineTo(device(segment.GetEndPoint()));
                    continue;
                }
                const auto& arc = static_cast<const CArc2D&>(segment);
                const double r = arc.GetRadius() * sx;
                const QPointF centre = device(arc.GetCentre());
                const QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
                // QPainter's angles turn counter-clockwise as the page shows them, as the
                // model's do with y up.
                if (arc.IsFullCircle())
                    drawing.addEllipse(box);
                else
                    drawing.arcTo(box, arc.GetStartAngle(), arc.GetIncludedAngle());
            }
        }
        painter.drawPath(drawing);
    }
    ReportPrinted(state, path, cpuStart);
}

// The plain program first, then the program, for each size; each size's job is built once.
#define PRINT_BENCHMARKS(entities)                                                                                    \
    BENCHMARK(PlainPdf)->Arg(entities)->Unit(benchmark::kMillisecond)->Iterations(3);                                 \
    BENCHMARK(PrintPage)->Arg(entities)->Unit(benchmark::kMillisecond)->Iterations(3)

PRINT_BENCHMARKS(100000);
PRINT_BENCHMARKS(1000000);

const char WRITE_JOB_OPTION[] = "--write-job";

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], WRITE_JOB_OPTION) == 0) {
        const bool saved = Job(std::atoi(argv[2])).doc.OnSaveDocument(QFile::decodeName(argv[3]));
        g_job.reset();
        return saved ? 0 : 1;
    }
    std::vector<RatioPair> ratios;
    for (const char* size : {"/100000", "/1000000"})
        ratios.emplace_back("PrintPage" + std::string(size), "PlainPdf" + std::string(size));
    const int result = RunWithRatios(argc, argv, ratios);
    g_job.reset();
    return result;
}

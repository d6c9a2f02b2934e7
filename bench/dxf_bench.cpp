// DXF export and import of drawings of 100 000 and 1 000 000 entities, beside dxflib reading the same
// file into a creation adapter that keeps nothing: that bare read is the limit for this
// design, and the ratios show what export and import cost on top of it (building the
// segments, the safety check of the input, removing covered lines, chaining, ordering).

#include "document/exchange/dxfreader.h"
#include "document/exchange/dxfwriter.h"
#include "geometry/arc2d.h"
#include "geometry/line2d.h"
#include "ratioreporter.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Each cell of a grid of 200 columns holds a closed rectangle, a circle, an arc and two
// loose lines that chain into one corner: five entities. 100 rows make 100 000 entities.
constexpr int COLUMNS = 200;
constexpr double CELL = 10.0;

ContourArray MakeDrawing(int rows)
{
    ContourArray contours;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            const double x = column * CELL;
            const double y = row * CELL;
            contours.push_back(std::make_unique<CContour2D>(
                std::vector<CPoint2D>{{x, y}, {x + 4, y}, {x + 4, y + 3}, {x, y + 3}}, true));
            contours.push_back(std::make_unique<CContour2D>(std::make_unique<CArc2D>(CPoint2D(x + 7, y + 2), 1.5)));
            contours.push_back(
                std::make_unique<CContour2D>(std::make_unique<CArc2D>(CPoint2D(x + 2, y + 6), 1.5, 30.0, 120.0)));
            contours.push_back(std::make_unique<CContour2D>(
                std::make_unique<CLine2D>(CPoint2D(x + 5, y + 5), CPoint2D(x + 9, y + 5))));
            contours.push_back(std::make_unique<CContour2D>(
                std::make_unique<CLine2D>(CPoint2D(x + 9, y + 5), CPoint2D(x + 9, y + 9))));
        }
    }
    return contours;
}

// The drawing of that many rows; the last one asked for is kept.
const ContourArray& Drawing(int rows)
{
    static ContourArray contours;
    static int made = 0;
    if (made != rows) {
        contours = MakeDrawing(rows);
        made = rows;
    }
    return contours;
}

bool Export(const QString& path, int rows)
{
    CDxfWriter writer(path);
    writer.AddLayer(QStringLiteral("Part"), 0, 0);
    for (const auto& contour : Drawing(rows))
        writer.WriteContour(*contour, 0);
    return writer.Save();
}

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

int Rows(const benchmark::State& state) { return int(state.range(0)); }

// The exported drawing of that many rows that the import and the bare read read.
QString DrawingFile(int rows)
{
    const QString file = Folder().filePath(QStringLiteral("drawing%1.dxf").arg(rows));
    if (!QFile::exists(file))
        Export(file, rows);
    return file;
}

void ExportDxf(benchmark::State& state)
{
    const QString path = Folder().filePath(QStringLiteral("export.dxf"));
    Drawing(Rows(state));
    for (auto _ : state)
        benchmark::DoNotOptimize(Export(path, Rows(state)));
    state.counters["entities"] = double(Drawing(Rows(state)).size());
    state.counters["MB"] = double(QFile(path).size()) / 1e6;
}

void ImportDxf(benchmark::State& state)
{
    const QString path = DrawingFile(Rows(state));
    std::size_t contours = 0;
    for (auto _ : state) {
        CDxfReader reader(path, 1.0);
        if (reader.Open() && reader.ReadEntities())
            contours = reader.GetContours().size();
        benchmark::DoNotOptimize(contours);
    }
    state.counters["contours"] = double(contours);
}

void BareDxflibRead(benchmark::State& state)
{
    const std::string path = QFile::encodeName(DrawingFile(Rows(state))).toStdString();
    for (auto _ : state) {
        DL_CreationAdapter adapter;
        DL_Dxf dxf;
        benchmark::DoNotOptimize(dxf.in(path, &adapter));
    }
}

// 100 rows (100 000 entities) three times, 1000 rows (1 000 000 entities) once.
#define DXF_BENCHMARKS(rows, iterations)                                                                              \
    BENCHMARK(ExportDxf)->Arg(rows)->Unit(benchmark::kMillisecond)->Iterations(iterations);                         \
    BENCHMARK(ImportDxf)->Arg(rows)->Unit(benchmark::kMillisecond)->Iterations(iterations);                         \
    BENCHMARK(BareDxflibRead)->Arg(rows)->Unit(benchmark::kMillisecond)->Iterations(iterations)

DXF_BENCHMARKS(100, 3);
DXF_BENCHMARKS(1000, 1);

} // namespace

int main(int argc, char** argv)
{
    std::vector<RatioPair> ratios;
    for (const char* rows : {"/100", "/1000"}) {
        for (const char* measured : {"ExportDxf", "ImportDxf"})
            ratios.emplace_back(measured + std::string(rows), "BareDxflibRead" + std::string(rows));
    }
    return RunWithRatios(argc, argv, ratios);
}

// DXF export and import of a drawing of 100 000 entities, beside dxflib reading the same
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

// Each cell of a 200 x 100 grid holds a closed rectangle, a circle, an arc and two loose
// lines that chain into one corner: five entities.
constexpr int COLUMNS = 200;
constexpr int ROWS = 100;
constexpr double CELL = 10.0;

ContourArray MakeDrawing()
{
    ContourArray contours;
    for (int row = 0; row < ROWS; ++row) {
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

const ContourArray& Drawing()
{
    static const ContourArray contours = MakeDrawing();
    return contours;
}

bool Export(const QString& path)
{
    CDxfWriter writer(path);
    writer.AddLayer(QStringLiteral("Part"), 0, 0);
    for (const auto& contour : Drawing())
        writer.WriteContour(*contour, 0);
    return writer.Save();
}

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The exported drawing that the import and the bare read read.
const QString& DrawingFile()
{
    static const QString path = [] {
        const QString file = Folder().filePath(QStringLiteral("drawing.dxf"));
        Export(file);
        return file;
    }();
    return path;
}

void ExportDxf(benchmark::State& state)
{
    const QString path = Folder().filePath(QStringLiteral("export.dxf"));
    Drawing();
    for (auto _ : state)
        benchmark::DoNotOptimize(Export(path));
    state.counters["entities"] = double(Drawing().size());
    state.counters["MB"] = double(QFile(path).size()) / 1e6;
}

void ImportDxf(benchmark::State& state)
{
    const QString& path = DrawingFile();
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
    const std::string path = QFile::encodeName(DrawingFile()).toStdString();
    for (auto _ : state) {
        DL_CreationAdapter adapter;
        DL_Dxf dxf;
        benchmark::DoNotOptimize(dxf.in(path, &adapter));
    }
}

BENCHMARK(ExportDxf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ImportDxf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BareDxflibRead)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) { return RunWithRatios(argc, argv, {{"ExportDxf", "BareDxflibRead"}, {"ImportDxf", "BareDxflibRead"}}); }

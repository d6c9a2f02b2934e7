// DXF export and import of drawings of 100 000 and 1 000 000 entities, beside dxflib reading the same
// file into a creation adapter that keeps nothing, the fastest plain way: in a fresh
// process of its own (one that never started a thread, so the C library locks no read),
// through a stream with a 256 KiB buffer and no locking. That plain read is the limit for
// this design, and the ratios show what export and import cost on top of it (building the
// segments, the safety check of the input, removing covered lines, chaining, ordering),
// in wall time and in the CPU time of all threads. The import and the plain read are
// timed in turns (see Turns).

#include "document/exchange/dxfreader.h"
#include "griddrawing.h"
#include "ratioreporter.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <stdio_ext.h>
#include <sys/resource.h>

namespace {

// The drawing of that many rows; the last one asked for is kept.
const ContourArray& Drawing(int rows)
{
    static ContourArray contours;
    static int made = 0;
    if (made != rows) {
        contours = griddrawing::MakeDrawing(rows);
        made = rows;
    }
    return contours;
}

bool Export(const QString& path, int rows) { return griddrawing::Export(path, Drawing(rows)); }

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

// The CPU time of all threads of this process so far, in seconds.
double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The option that makes this program the fresh process of the plain read.
const char PLAIN_READ_OPTION[] = "--plain-dxflib-read";
// The options that make this program write the drawing of so many rows to a file, and
// import a file once, for comparisons with other readers (see ezdxf_compare.py).
const char WRITE_DRAWING_OPTION[] = "--write-drawing";
const char IMPORT_OPTION[] = "--import";

// A digest of the contours in order: each segment's kind and end points, bit for bit and
// extents of each contour, so that a faster import can be seen to read the same.
std::uint64_t Digest(const ContourArray& contours)
{
    std::uint64_t digest = 14695981039346656037ull;
    const auto add = [&](double value) {
        digest = (digest ^ std::bit_cast<std::uint64_t>(value)) * 1099511628211ull;
    };
    for (const auto& contour : contours) {
        for (int i = 0; i < contour->GetCount(); ++i) {
            const CCurve2D& segment = *contour->GetAt(i);
            add(double(segment.GetKind()));
            for (const CPoint2D& p : {segment.GetStartPoint(), segment.GetEndPoint()}) {
                add(p.x);
                add(p.y);
            }
        }
        const CBox2D extents = contour->GetExtents();
        for (const double v : {extents.xmin, extents.ymin, extents.xmax, extents.ymax, contour->GetArea()})
            add(v);
    }
    return digest;
}

// The import of the file, in this process: answers its wall and CPU seconds, the
// contours read (-1 when it fails) and their digest.
std::tuple<double, double, long, std::uint64_t> TimedImport(const char* path)
{
    const auto start = std::chrono::steady_clock::now();
    const double cpuBefore = ProcessCpuSeconds();
    CDxfReader reader(QFile::decodeName(path), 1.0);
    const long contours = reader.Open() && reader.ReadEntities() ? long(reader.GetContours().size()) : -1;
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    return {wall.count(), ProcessCpuSeconds() - cpuBefore, contours, Digest(reader.GetContours())};
}

// The plain read, in this process: answers its wall and CPU seconds.
std::pair<double, double> PlainDxflibRead(const char* path)
{
    constexpr std::size_t BUFFER_BYTES = 256 * 1024;
    const auto start = std::chrono::steady_clock::now();
    const double cpuBefore = ProcessCpuSeconds();
    DL_CreationAdapter adapter;
    DL_Dxf dxf;
    std::FILE* file = std::fopen(path, "rt");
    if (file != nullptr) {
        std::setvbuf(file, nullptr, _IOFBF, BUFFER_BYTES);
        __fsetlocking(file, FSETLOCKING_BYCALLER);
        while (dxf.readDxfGroups(file, &adapter)) {
        }
        std::fclose(file);
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    return {wall.count(), ProcessCpuSeconds() - cpuBefore};
}

// The times of one import or plain read, in seconds.
struct Timed {
    double wall = 0.0;
    double cpu = 0.0;
};

// The import of the file in this process and the plain read in a fresh process of this
// program, taken in turns, so many times each, and the contours imported. On a shared
// machine the speed drifts by a third over minutes: taken in turns, both meet the same
// drift, which runs of one followed by runs of the other would put into their ratio.
struct Turns {
    std::vector<Timed> imports;
    std::vector<Timed> plainReads;
    std::size_t contours = 0;
    bool plainReadRan = true;
};

// The import as the program makes it, from opening the file to dropping the contours.
Timed TimeImport(const QString& path, std::size_t& contours)
{
    const auto start = std::chrono::steady_clock::now();
    const double cpuBefore = ProcessCpuSeconds();
    {
        CDxfReader reader(path, 1.0);
        if (reader.Open() && reader.ReadEntities())
            contours = reader.GetContours().size();
        benchmark::DoNotOptimize(contours);
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    return {wall.count(), ProcessCpuSeconds() - cpuBefore};
}

// Starts this program afresh to read the file, and takes the times it reports; nothing
// when it did not run.
std::optional<Timed> TimePlainRead(const QString& path)
{
    const QByteArray command = QFile::encodeName(QStringLiteral("'%1' %2 '%3'")
                                                     .arg(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                                                          QLatin1String(PLAIN_READ_OPTION), path));
    std::FILE* child = popen(command.constData(), "r");
    if (child == nullptr)
        return std::nullopt;
    Timed timed;
    const bool read = std::fscanf(child, "%lf %lf", &timed.wall, &timed.cpu) == 2;
    pclose(child);
    return read ? std::optional(timed) : std::nullopt;
}

// The turns of the drawing of that many rows, taken once for both benchmarks.
const Turns& TurnsOf(int rows, benchmark::IterationCount count)
{
    static std::map<int, Turns> taken;
    const auto found = taken.find(rows);
    if (found != taken.end() && benchmark::IterationCount(found->second.imports.size()) >= count)
        return found->second;
    Turns& turns = taken[rows];
    turns = Turns{};
    const QString path = DrawingFile(rows);
    for (benchmark::IterationCount i = 0; i < count && turns.plainReadRan; ++i) {
        turns.imports.push_back(TimeImport(path, turns.contours));
        const std::optional<Timed> plain = TimePlainRead(path);
        turns.plainReadRan = plain.has_value();
        if (plain)
            turns.plainReads.push_back(*plain);
    }
    return turns;
}

// Reports the times taken in turns, one an iteration, and their mean CPU seconds.
void ReportTurns(benchmark::State& state, const std::vector<Timed>& times)
{
    double cpu = 0.0;
    std::size_t i = 0;
    for (auto _ : state) {
        if (i == times.size()) {
            state.SkipWithError("the plain read did not run");
            break;
        }
        state.SetIterationTime(times[i].wall);
        cpu += times[i++].cpu;
    }
    state.counters["cpu_s"] = cpu / double(std::max<std::size_t>(1, i));
}

void ImportDxf(benchmark::State& state)
{
    const Turns& turns = TurnsOf(Rows(state), state.max_iterations);
    ReportTurns(state, turns.imports);
    state.counters["contours"] = double(turns.contours);
}

void BareDxflibRead(benchmark::State& state) { ReportTurns(state, TurnsOf(Rows(state), state.max_iterations).plainReads); }

// 100 rows (100 000 entities) and 1000 rows (1 000 000 entities), each three times.
#define DXF_BENCHMARKS(rows)                                                                                          \
    BENCHMARK(ExportDxf)->Arg(rows)->Unit(benchmark::kMillisecond)->Iterations(3);                                    \
    BENCHMARK(ImportDxf)->Arg(rows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();                   \
    BENCHMARK(BareDxflibRead)->Arg(rows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime()

DXF_BENCHMARKS(100);
DXF_BENCHMARKS(1000);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], PLAIN_READ_OPTION) == 0) {
        const auto [wall, cpu] = PlainDxflibRead(argv[2]);
        std::printf("%.9f %.9f\n", wall, cpu);
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], WRITE_DRAWING_OPTION) == 0)
        return Export(QFile::decodeName(argv[3]), std::atoi(argv[2])) ? 0 : 1;
    if (argc == 3 && std::strcmp(argv[1], IMPORT_OPTION) == 0) {
        const auto [wall, cpu, contours, digest] = TimedImport(argv[2]);
        std::printf("%.9f %.9f %ld %016llx\n", wall, cpu, contours, static_cast<unsigned long long>(digest));
        return contours < 0 ? 1 : 0;
    }
    std::vector<RatioPair> ratios;
    for (const char* rows : {"/100", "/1000"}) {
        for (const char* measured : {"ExportDxf", "ImportDxf"})
            ratios.emplace_back(measured + std::string(rows), "BareDxflibRead" + std::string(rows));
    }
    return RunWithRatios(argc, argv, ratios);
}

// Saving and opening a job of 100 000 and of 1 000 000 line and arc entities, taking and
// restoring one undo snapshot of it, and the undo step of an editing command that changes
// nothing, adds one line or moves one entity. Saving is measured against a plain program
// that writes the job file's bytes to a new file, syncs it and renames it into place (what a
// safe save has to do at least), opening against a plain read of the job file, the snapshot
// against a plain write and a plain read of the snapshot's own bytes, and a command's step
// against a plain write, read back and comparison of those bytes. The ratios show what
// building the archive, the compound file and the objects costs on top of moving the bytes.
// A command that changes nothing is measured on the same job with a 24-megapixel photograph
// loaded too, against the job without it: the photograph is no part of what such a command
// sets aside. Opening, restoring and the plain comparison run once untimed first (see
// RunOnceUntimed).

#include "document/kestrovadoc.h"
#include "entities/entarc.h"
#include "entities/entline.h"
#include "entities/entpicture.h"
#include "platform/archive.h"
#include "ratioreporter.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int ENTITIES_PER_LAYER = 25000; // a layer holds at most 65535 entities
// Runs of the plain comparison of the large job, each about 50 ms.
constexpr int LARGE_JOB_COMPARISONS = 10;

// The job of that many entities that the benchmarks work on.
struct BenchJob {
    explicit BenchJob(int entityCount)
    {
        const int layerCount = (entityCount + ENTITIES_PER_LAYER - 1) / ENTITIES_PER_LAYER;
        doc.GetJobInfo().SetProjectName(QStringLiteral("Benchmark"));
        for (int i = 0; i < layerCount; ++i)
            doc.AddLayer(std::make_unique<CLayer>(QStringLiteral("Layer %1").arg(i), QString(), 0, i, 0, 0, false));
        for (int i = 0; i < entityCount; ++i) {
            CLayer& layer = *doc.GetLayer(doc.GetLayerCount() - 1 - i % layerCount);
            const double x = i % 1000;
            const double y = i / 1000;
            if (i % 2 == 0)
                layer.AddEntity(std::make_unique<CEntLine>(CPoint2D(x, y), CPoint2D(x + 0.7, y + 0.4)));
            else
                layer.AddEntity(std::make_unique<CEntArc>(CArc2D(CPoint2D(x, y), 0.45, 15.0, 250.0)));
        }
        path = folder.filePath(QStringLiteral("bench.prj"));
        doc.OnSaveDocument(path);
        fileSize = QFileInfo(path).size();
        // A copy of one undo snapshot, for the plain programs that move its bytes.
        const CUndoSnapshot snapshot = doc.GetUndoManager().WriteSnapshot(1);
        snapshotPath = folder.filePath(QStringLiteral("snapshot.bin"));
        QFile::copy(snapshot.path, snapshotPath);
        QFile::remove(snapshot.path);
        snapshotSize = QFileInfo(snapshotPath).size();
    }

    QTemporaryDir folder;
    CKestrovaDoc doc;
    QString path;
    qint64 fileSize = 0;
    QString snapshotPath;
    qint64 snapshotSize = 0;
};

QByteArray ReadWhole(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// One plain write of the bytes to a new file; answers its descriptor, still open.
int WriteNewFile(const QByteArray& path, const QByteArray& bytes)
{
    const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(::write(file, bytes.constData(), std::size_t(bytes.size())));
    return file;
}

// The file read whole with one plain read, as often as the state asks.
void ReadPlainly(benchmark::State& state, const QString& filePath, qint64 size)
{
    const QByteArray path = QFile::encodeName(filePath);
    std::vector<char> bytes(static_cast<std::size_t>(size));
    for (auto _ : state) {
        const int file = ::open(path.constData(), O_RDONLY);
        benchmark::DoNotOptimize(::read(file, bytes.data(), bytes.size()));
        ::close(file);
    }
    state.SetBytesProcessed(state.iterations() * size);
}

// Built once for each size; the last one asked for is kept.
BenchJob& Job(const benchmark::State& state)
{
    static std::unique_ptr<BenchJob> job;
    static int entityCount = 0;
    if (!job || entityCount != state.range(0)) {
        job.reset();
        entityCount = int(state.range(0));
        job = std::make_unique<BenchJob>(entityCount);
    }
    return *job;
}

void BM_SaveJob(benchmark::State& state)
{
    BenchJob& job = Job(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(job.doc.OnSaveDocument(job.path));
    state.SetBytesProcessed(state.iterations() * job.fileSize);
    state.counters["file_bytes"] = double(job.fileSize);
}

// The part of saving that stores the archive, into a writer that keeps nothing.
void BM_StoreArchive(benchmark::State& state)
{
    BenchJob& job = Job(state);
    for (auto _ : state) {
        qsizetype stored = 0;
        CArchive archive = CArchive::ForStoringTo([&stored](const char*, qsizetype count) {
            stored += count;
            return true;
        });
        job.doc.Serialize(archive);
        archive.Flush();
        benchmark::DoNotOptimize(stored);
    }
    state.SetBytesProcessed(state.iterations() * job.fileSize);
}

// The first run of work, outside the timing, reported as the counter "first_ms". The
// first time a process takes that much memory, the system (here a virtual machine) pays
// for pages it has never handed out, up to a millisecond for each megabyte, which a
// second run finds again. The plain programs measure with a buffer that they touched
// before their timing starts, so the measured ones are timed on memory already held too;
// the counter keeps what the first time costs in sight.
template <class Work>
void RunOnceUntimed(benchmark::State& state, Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    state.counters["first_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void OpenAndClose(const BenchJob& job)
{
    CKestrovaDoc doc;
    benchmark::DoNotOptimize(doc.OnOpenDocument(job.path));
}

void BM_OpenJob(benchmark::State& state)
{
    BenchJob& job = Job(state);
    RunOnceUntimed(state, [&job] { OpenAndClose(job); });
    for (auto _ : state)
        OpenAndClose(job);
    state.SetBytesProcessed(state.iterations() * job.fileSize);
}

void BM_TakeSnapshot(benchmark::State& state)
{
    BenchJob& job = Job(state);
    qint64 bytes = 0;
    for (auto _ : state) {
        const CUndoSnapshot snapshot = job.doc.GetUndoManager().WriteSnapshot(1);
        state.PauseTiming();
        bytes = QFileInfo(snapshot.path).size();
        QFile::remove(snapshot.path);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["snapshot_bytes"] = double(bytes);
}

void BM_RestoreSnapshot(benchmark::State& state)
{
    BenchJob& job = Job(state);
    const CUndoSnapshot snapshot = job.doc.GetUndoManager().WriteSnapshot(1);
    const auto restore = [&job, &snapshot] {
        benchmark::DoNotOptimize(job.doc.GetUndoManager().RestoreSnapshot(snapshot));
    };
    RunOnceUntimed(state, restore);
    for (auto _ : state)
        restore();
    state.SetBytesProcessed(state.iterations() * QFileInfo(snapshot.path).size());
    QFile::remove(snapshot.path);
}

// An editing command that changes nothing (refused or cancelled): its undo step opens, which
// writes the job aside, and closes, which compares the whole job with it.
void BM_UnchangedCommand(benchmark::State& state)
{
    BenchJob& job = Job(state);
    for (auto _ : state)
        const CUndoStep step(job.doc.GetUndoManager(), 1);
}

// The photograph a job holds once a picture is loaded: 6000 x 4000 pixels, a JPEG file of
// about 9.5 MB, as a camera's is. Made once, on first use; while a benchmark lends it to a
// job, that job's picture layer holds it.
class LentPhotograph {
public:
    explicit LentPhotograph(CKestrovaDoc& doc)
        : m_layer(*doc.GetPictureLayer()), m_photograph(static_cast<const CEntPicture&>(*Kept()))
    {
        m_layer.AddEntity(std::move(Kept()));
    }
    ~LentPhotograph() { Kept() = m_layer.RemoveEntity(&m_photograph); }
    LentPhotograph(const LentPhotograph&) = delete;
    LentPhotograph& operator=(const LentPhotograph&) = delete;

    qint64 FileSize() const { return m_photograph.GetPicture().GetData().size(); }

private:
    static std::unique_ptr<CEntity>& Kept()
    {
        static std::unique_ptr<CEntity> photograph = Make();
        return photograph;
    }
    // Smooth shades with a grain of noise, which JPEG compresses about as much as a
    // photograph.
    static std::unique_ptr<CEntPicture> Make()
    {
        QImage image(6000, 4000, QImage::Format_RGB32);
        std::mt19937 random(1);
        std::uniform_int_distribution<int> grain(-GRAIN, GRAIN);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int red = (x / 24 + y / 16) % 200 + 20;
                const int green = (x + y) / 40 % 200 + 20;
                line[x] = qRgb(red + grain(random), green + grain(random), 120 + grain(random));
            }
        }
        const QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("photograph.jpg"));
        image.save(path, "JPEG", JPEG_QUALITY);
        return CEntPicture::FromFile(path);
    }
    static constexpr int GRAIN = 18;
    static constexpr int JPEG_QUALITY = 93;

    CLayer& m_layer;
    const CEntPicture& m_photograph;
};

// The same command on the same job with a photograph loaded.
void BM_UnchangedCommandWithPhoto(benchmark::State& state)
{
    BenchJob& job = Job(state);
    const LentPhotograph photograph(job.doc);
    for (auto _ : state)
        const CUndoStep step(job.doc.GetUndoManager(), 1);
    state.counters["photo_bytes"] = double(photograph.FileSize());
}

// An editing command that adds a line to the layer stored last, so that the comparison meets
// the difference only at the end of the job. The line and the step go outside the timing.
void BM_ChangingCommand(benchmark::State& state)
{
    BenchJob& job = Job(state);
    CLayer& last = *job.doc.GetLayer(job.doc.GetLayerCount() - 1);
    for (auto _ : state) {
        {
            const CUndoStep step(job.doc.GetUndoManager(), 1);
            last.AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(1, 1)));
        }
        state.PauseTiming();
        last.RemoveEntity(last.GetEntity(last.GetCount() - 1));
        job.doc.GetUndoManager().Clear();
        state.ResumeTiming();
    }
}

// An editing command that moves the entity stored last: every layer keeps its count, so
// that the whole job is compared up to the difference at its end. The entity moves back
// outside the timing.
void BM_MovingCommand(benchmark::State& state)
{
    BenchJob& job = Job(state);
    CLayer& last = *job.doc.GetLayer(job.doc.GetLayerCount() - 1);
    CEntity& moved = *last.GetEntity(last.GetCount() - 1);
    for (auto _ : state) {
        {
            const CUndoStep step(job.doc.GetUndoManager(), 1);
            moved.Move(1.0, 0.0);
        }
        state.PauseTiming();
        moved.Move(-1.0, 0.0);
        job.doc.GetUndoManager().Clear();
        state.ResumeTiming();
    }
}

// The limit of saving: the job file's bytes written to a new file with one plain write,
// synced, and renamed over the previous copy.
void BM_PlainSafeWrite(benchmark::State& state)
{
    BenchJob& job = Job(state);
    const QByteArray bytes = ReadWhole(job.path);
    const QByteArray temporary = QFile::encodeName(job.folder.filePath(QStringLiteral("plain.tmp")));
    const QByteArray target = QFile::encodeName(job.folder.filePath(QStringLiteral("plain.prj")));
    for (auto _ : state) {
        const int file = WriteNewFile(temporary, bytes);
        ::fsync(file);
        ::close(file);
        std::rename(temporary.constData(), target.constData());
    }
    state.SetBytesProcessed(state.iterations() * job.fileSize);
}

// The limit of taking a snapshot: its bytes written to a new file with one plain write
// (a snapshot is neither synced nor renamed); the file is removed outside the timing, as
// the snapshot's is.
void BM_PlainSnapshotWrite(benchmark::State& state)
{
    BenchJob& job = Job(state);
    const QByteArray bytes = ReadWhole(job.snapshotPath);
    const QByteArray path = QFile::encodeName(job.folder.filePath(QStringLiteral("plain.bin")));
    for (auto _ : state) {
        ::close(WriteNewFile(path, bytes));
        state.PauseTiming();
        ::unlink(path.constData());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * job.snapshotSize);
}

// The limit of a command's undo step: the snapshot's bytes set aside with one plain write,
// read back with one plain read and compared with the bytes in memory, as a command that
// changed nothing has to find out at least. The file is removed outside the timing.
void BM_PlainSetAsideAndCompare(benchmark::State& state)
{
    BenchJob& job = Job(state);
    const QByteArray bytes = ReadWhole(job.snapshotPath);
    const QByteArray path = QFile::encodeName(job.folder.filePath(QStringLiteral("plain.bin")));
    std::vector<char> readBack(static_cast<std::size_t>(bytes.size()));
    const auto setAsideAndCompare = [&] {
        ::close(WriteNewFile(path, bytes));
        const int file = ::open(path.constData(), O_RDONLY);
        benchmark::DoNotOptimize(::read(file, readBack.data(), readBack.size()));
        ::close(file);
        benchmark::DoNotOptimize(std::memcmp(readBack.data(), bytes.constData(), readBack.size()));
    };
    RunOnceUntimed(state, [&] {
        setAsideAndCompare();
        ::unlink(path.constData());
    });
    for (auto _ : state) {
        setAsideAndCompare();
        state.PauseTiming();
        ::unlink(path.constData());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * job.snapshotSize);
}

// The limits of opening and of restoring: the job file, or the snapshot, read plainly.
void BM_PlainRead(benchmark::State& state)
{
    BenchJob& job = Job(state);
    ReadPlainly(state, job.path, job.fileSize);
}

void BM_PlainSnapshotRead(benchmark::State& state)
{
    BenchJob& job = Job(state);
    ReadPlainly(state, job.snapshotPath, job.snapshotSize);
}

// Each benchmark for each size, the sizes one after the other so that each job is built
// once. The plain programs run for a second; the measured ones at least three times, as
// one run alone swings. The plain comparison of the large job runs a fixed number of
// times: a second's worth of its fast runs would stop after the slow first one or two.
void Plain(benchmark::internal::Benchmark* benchmark) { benchmark->Unit(benchmark::kMillisecond)->MinTime(1.0); }

void PlainComparison(benchmark::internal::Benchmark* benchmark, int entities)
{
    benchmark->Unit(benchmark::kMillisecond);
    if (entities >= 1000000)
        benchmark->Iterations(LARGE_JOB_COMPARISONS);
    else
        benchmark->MinTime(1.0);
}

void Measured(benchmark::internal::Benchmark* benchmark, int entities)
{
    benchmark->Unit(benchmark::kMillisecond);
    if (entities >= 1000000)
        benchmark->Iterations(3);
    else
        benchmark->MinTime(1.0);
}

#define JOB_BENCHMARK(name, entities) BENCHMARK(name)->Apply([](benchmark::internal::Benchmark* b) { Measured(b, entities); })->Arg(entities)
#define JOB_BENCHMARKS(entities)                                                                                      \
    BENCHMARK(BM_PlainSafeWrite)->Apply(Plain)->Arg(entities);                                                        \
    BENCHMARK(BM_PlainRead)->Apply(Plain)->Arg(entities);                                                             \
    BENCHMARK(BM_PlainSnapshotWrite)->Apply(Plain)->Arg(entities);                                                    \
    BENCHMARK(BM_PlainSnapshotRead)->Apply(Plain)->Arg(entities);                                                     \
    BENCHMARK(BM_PlainSetAsideAndCompare)                                                                             \
        ->Apply([](benchmark::internal::Benchmark* b) { PlainComparison(b, entities); })                             \
        ->Arg(entities);                                                                                              \
    JOB_BENCHMARK(BM_SaveJob, entities);                                                                              \
    JOB_BENCHMARK(BM_StoreArchive, entities);                                                                         \
    JOB_BENCHMARK(BM_OpenJob, entities);                                                                              \
    JOB_BENCHMARK(BM_TakeSnapshot, entities);                                                                         \
    JOB_BENCHMARK(BM_RestoreSnapshot, entities);                                                                      \
    JOB_BENCHMARK(BM_UnchangedCommand, entities);                                                                     \
    JOB_BENCHMARK(BM_UnchangedCommandWithPhoto, entities);                                                            \
    JOB_BENCHMARK(BM_ChangingCommand, entities);                                                                      \
    JOB_BENCHMARK(BM_MovingCommand, entities)

JOB_BENCHMARKS(100000);
JOB_BENCHMARKS(1000000);

} // namespace

int main(int argc, char** argv)
{
    std::vector<RatioPair> ratios;
    for (const char* size : {"/100000", "/1000000"}) {
        ratios.emplace_back("BM_SaveJob" + std::string(size), "BM_PlainSafeWrite" + std::string(size));
        ratios.emplace_back("BM_TakeSnapshot" + std::string(size), "BM_PlainSnapshotWrite" + std::string(size));
        ratios.emplace_back("BM_OpenJob" + std::string(size), "BM_PlainRead" + std::string(size));
        ratios.emplace_back("BM_RestoreSnapshot" + std::string(size), "BM_PlainSnapshotRead" + std::string(size));
        ratios.emplace_back("BM_UnchangedCommand" + std::string(size), "BM_PlainSetAsideAndCompare" + std::string(size));
        ratios.emplace_back("BM_ChangingCommand" + std::string(size), "BM_PlainSetAsideAndCompare" + std::string(size));
        ratios.emplace_back("BM_MovingCommand" + std::string(size), "BM_PlainSetAsideAndCompare" + std::string(size));
        ratios.emplace_back("BM_UnchangedCommandWithPhoto" + std::string(size), "BM_UnchangedCommand" + std::string(size));
    }
    return RunWithRatios(argc, argv, ratios);
}

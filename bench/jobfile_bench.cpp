// Saving and opening a job of 100 000 and of 1 000 000 line and arc entities, and taking
// and restoring one undo snapshot of it, beside a plain buffered write of as many bytes
// as the job file holds: that write is the limit for this design, and the ratios show
// what building the archive, the compound file and the objects costs on top of it.

#include "document/kestrovadoc.h"
#include "entities/entarc.h"
#include "entities/entline.h"
#include "platform/archive.h"
#include "ratioreporter.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int ENTITIES_PER_LAYER = 25000; // a layer holds at most 65535 entities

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
    }

    QTemporaryDir folder;
    CKestrovaDoc doc;
    QString path;
    qint64 fileSize = 0;
};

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

void BM_OpenJob(benchmark::State& state)
{
    BenchJob& job = Job(state);
    for (auto _ : state) {
        CKestrovaDoc doc;
        benchmark::DoNotOptimize(doc.OnOpenDocument(job.path));
    }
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
    for (auto _ : state)
        benchmark::DoNotOptimize(job.doc.GetUndoManager().RestoreSnapshot(snapshot));
    state.SetBytesProcessed(state.iterations() * QFileInfo(snapshot.path).size());
    QFile::remove(snapshot.path);
}

// The limit: as many bytes as the job file, written through a plain buffered stream.
void BM_PlainBufferedWrite(benchmark::State& state)
{
    BenchJob& job = Job(state);
    const QByteArray bytes(job.fileSize, 'x');
    const QByteArray path = QFile::encodeName(job.folder.filePath(QStringLiteral("plain.bin")));
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.constData(), "wb");
        benchmark::DoNotOptimize(std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), file));
        std::fclose(file);
    }
    state.SetBytesProcessed(state.iterations() * job.fileSize);
}

// Each benchmark for each size, the sizes one after the other so that each job is built
// once.
void Sizes(benchmark::internal::Benchmark* benchmark) { benchmark->Unit(benchmark::kMillisecond); }

#define JOB_BENCHMARK(name, entities) BENCHMARK(name)->Apply(Sizes)->Arg(entities)
#define JOB_BENCHMARKS(entities)                                                                                      \
    JOB_BENCHMARK(BM_PlainBufferedWrite, entities);                                                                   \
    JOB_BENCHMARK(BM_SaveJob, entities);                                                                              \
    JOB_BENCHMARK(BM_StoreArchive, entities);                                                                         \
    JOB_BENCHMARK(BM_OpenJob, entities);                                                                              \
    JOB_BENCHMARK(BM_TakeSnapshot, entities);                                                                         \
    JOB_BENCHMARK(BM_RestoreSnapshot, entities)

JOB_BENCHMARKS(100000);
JOB_BENCHMARKS(1000000);

} // namespace

int main(int argc, char** argv)
{
    std::vector<RatioPair> ratios;
    for (const char* size : {"/100000", "/1000000"}) {
        for (const char* measured : {"BM_SaveJob", "BM_OpenJob", "BM_TakeSnapshot", "BM_RestoreSnapshot"})
            ratios.emplace_back(measured + std::string(size), "BM_PlainBufferedWrite" + std::string(size));
    }
    return RunWithRatios(argc, argv, ratios);
}

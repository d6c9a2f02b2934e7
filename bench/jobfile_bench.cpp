// Saving and opening a job of 100 000 line and arc entities on four layers, and taking
// and restoring one undo snapshot of it, beside a plain buffered write of as many bytes
// as the job file holds: that write is the limit for this design, and the ratio shows
// what building the archive, the compound file and the objects costs on top of it.

#include "document/kestrovadoc.h"
#include "entities/entarc.h"
#include "entities/entline.h"
#include "platform/archive.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int ENTITY_COUNT = 100000;
constexpr int LAYER_COUNT = 4; // a layer holds at most 65535 entities

// The job every benchmark works on, built once.
struct BenchJob {
    BenchJob()
    {
        doc.GetJobInfo().SetProjectName(QStringLiteral("Benchmark"));
        for (int i = 0; i < LAYER_COUNT; ++i)
            doc.AddLayer(std::make_unique<CLayer>(QStringLiteral("Layer %1").arg(i), QString(), 0, i, 0, 0, false));
        for (int i = 0; i < ENTITY_COUNT; ++i) {
            CLayer& layer = *doc.GetLayer(doc.GetLayerCount() - 1 - i % LAYER_COUNT);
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

BenchJob& Job()
{
    static BenchJob job;
    return job;
}

void BM_SaveJob(benchmark::State& state)
{
    BenchJob& job = Job();
    for (auto _ : state)
        benchmark::DoNotOptimize(job.doc.OnSaveDocument(job.path));
    state.SetBytesProcessed(state.iterations() * job.fileSize);
    state.counters["file_bytes"] = double(job.fileSize);
}

// The part of saving that builds the archive in memory.
void BM_BuildArchive(benchmark::State& state)
{
    BenchJob& job = Job();
    for (auto _ : state) {
        CArchive archive = CArchive::ForStoring();
        job.doc.Serialize(archive);
        benchmark::DoNotOptimize(archive.Data().size());
    }
    state.SetBytesProcessed(state.iterations() * job.fileSize);
}

void BM_OpenJob(benchmark::State& state)
{
    BenchJob& job = Job();
    for (auto _ : state) {
        CKestrovaDoc doc;
        benchmark::DoNotOptimize(doc.OnOpenDocument(job.path));
    }
    state.SetBytesProcessed(state.iterations() * job.fileSize);
}

void BM_TakeSnapshot(benchmark::State& state)
{
    BenchJob& job = Job();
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
    BenchJob& job = Job();
    const CUndoSnapshot snapshot = job.doc.GetUndoManager().WriteSnapshot(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(job.doc.GetUndoManager().RestoreSnapshot(snapshot));
    state.SetBytesProcessed(state.iterations() * QFileInfo(snapshot.path).size());
    QFile::remove(snapshot.path);
}

// The limit: as many bytes as the job file, written through a plain buffered stream.
void BM_PlainBufferedWrite(benchmark::State& state)
{
    BenchJob& job = Job();
    const QByteArray bytes(job.fileSize, 'x');
    const QByteArray path = QFile::encodeName(job.folder.filePath(QStringLiteral("plain.bin")));
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.constData(), "wb");
        benchmark::DoNotOptimize(std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), file));
        std::fclose(file);
    }
    state.SetBytesProcessed(state.iterations() * job.fileSize);
}

BENCHMARK(BM_SaveJob)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenJob)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TakeSnapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestoreSnapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainBufferedWrite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

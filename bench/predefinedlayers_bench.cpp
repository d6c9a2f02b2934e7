// A new job with 1 000 and with 10 000 predefined layers in the user profile: what start-up
// and File > New do to make the job's document. Measured against a plain program that
// opens the same profile once, reads the same values and builds the same layers from
// them. The ratio to the plain program says what making a job adds; the ratio of the
// 10 000 layers to the 1 000 shows how the time grows with the layers (10: linearly).

#include "app/kestrovaapp.h"
#include "document/kestrovadoc.h"
#include "entities/layer.h"
#include "platform/profile.h"
#include "ratioreporter.h"

#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const QString SECTION = QStringLiteral("UserLayers");

// A profile of its own that holds that many predefined layers, each with other
// properties, beside a few values of other sections, as a user's profile would. New jobs
// read it until the next one is made (the program ends with the last one in place).
struct BenchProfile {
    explicit BenchProfile(int layerCount)
    {
        RedirectProfile(folder.filePath(QStringLiteral("user.ini")), folder.filePath(QStringLiteral("machine.ini")));
        WriteProfileInt(QStringLiteral("WindowSizes"), QStringLiteral("CX"), 1024);
        WriteProfileString(QStringLiteral("Recent File List"), QStringLiteral("File1"), QStringLiteral("/home/a.prj"));
        LayerList layers;
        for (int i = 0; i < layerCount; ++i) {
            layers.push_back(std::make_unique<CLayer>(QStringLiteral("Layer %1").arg(i), QStringLiteral("Remark %1").arg(i),
                                                      i % 101, i * 40503 % 0x1000000, i % 7, i % 5, false));
        }
        CKestrovaApp::SavePredefinedLayers(layers);
        CKestrovaDoc::SetPredefinedLayerLoader(&CKestrovaApp::LoadPredefinedLayers);
    }

    QTemporaryDir folder;
};

// Made once for each size; the last one asked for is kept.
BenchProfile& Profile(const benchmark::State& state)
{
    static std::unique_ptr<BenchProfile> profile;
    static int layerCount = 0;
    if (!profile || layerCount != state.range(0)) {
        profile.reset();
        layerCount = int(state.range(0));
        profile = std::make_unique<BenchProfile>(layerCount);
    }
    return *profile;
}

// The document of a new job, as start-up and File > New make it.
void BM_NewJob(benchmark::State& state)
{
    Profile(state);
    for (auto _ : state) {
        CKestrovaDoc doc;
        benchmark::DoNotOptimize(doc.GetLayerCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The limit: the profile opened once, the stored values read one after the other and the
// layers built from them.
void BM_PlainProfileRead(benchmark::State& state)
{
    BenchProfile& profile = Profile(state);
    const QString path = profile.folder.filePath(QStringLiteral("user.ini"));
    for (auto _ : state) {
        const QSettings settings(path, QSettings::IniFormat);
        const int count = settings.value(SECTION + QStringLiteral("/NoOfLayers")).toInt();
        const QString entry = SECTION + QStringLiteral("/L");
        LayerList layers;
        layers.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i)
            layers.push_back(std::make_unique<CLayer>(settings.value(entry + QString::number(i)).toString()));
        benchmark::DoNotOptimize(layers.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Timed(benchmark::internal::Benchmark* benchmark) { benchmark->Unit(benchmark::kMillisecond)->MinTime(1.0); }

BENCHMARK(BM_PlainProfileRead)->Apply(Timed)->Arg(1000);
BENCHMARK(BM_NewJob)->Apply(Timed)->Arg(1000);
BENCHMARK(BM_PlainProfileRead)->Apply(Timed)->Arg(10000);
BENCHMARK(BM_NewJob)->Apply(Timed)->Arg(10000);

} // namespace

int main(int argc, char** argv)
{
    std::vector<RatioPair> ratios;
    for (const std::string size : {"/1000", "/10000"})
        ratios.emplace_back("BM_NewJob" + size, "BM_PlainProfileRead" + size);
    ratios.emplace_back("BM_NewJob/10000", "BM_NewJob/1000");
    ratios.emplace_back("BM_PlainProfileRead/10000", "BM_PlainProfileRead/1000");
    return RunWithRatios(argc, argv, ratios);
}

#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A measured benchmark and the one its time is divided by.
using RatioPair = std::pair<std::string, std::string>;

// Prints the usual table, then the time of each measured benchmark as a multiple of its
// base benchmark's: how far the program's way stays from the plain way. Where both report
// the CPU seconds of all their threads per iteration (the counter "cpu_s"), their ratio
// follows too.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<RatioPair> ratios) : m_ratios(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // A benchmark with arguments is named with them: "Save/100000".
        for (const Run& run : runs) {
            const std::string& args = run.run_name.args;
            const std::string name = run.run_name.function_name + (args.empty() ? "" : "/" + args);
            m_seconds[name] = run.GetAdjustedRealTime();
            const auto cpu = run.counters.find("cpu_s");
            if (cpu != run.counters.end())
                m_cpuSeconds[name] = cpu->second.value;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [name, base] : m_ratios) {
            if (m_seconds.count(name) && m_seconds.count(base))
                std::printf("%s / %s = %.3f\n", name.c_str(), base.c_str(), m_seconds[name] / m_seconds[base]);
            if (m_cpuSeconds.count(name) && m_cpuSeconds.count(base))
                std::printf("CPU time: %s / %s = %.3f\n", name.c_str(), base.c_str(),
                            m_cpuSeconds[name] / m_cpuSeconds[base]);
        }
    }

private:
    std::vector<RatioPair> m_ratios;
    std::map<std::string, double> m_seconds;
    std::map<std::string, double> m_cpuSeconds;
};

// The main of a benchmark program that reports with a RatioReporter.
inline int RunWithRatios(int argc, char** argv, const std::vector<RatioPair>& ratios)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(ratios);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Prints the usual table, then the time of each measured benchmark as a multiple of the
// base benchmark's: how far the program's way stays from the bare library calls.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter(std::string base, std::vector<std::string> measured)
        : m_base(std::move(base)), m_measured(std::move(measured))
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            m_seconds[run.run_name.function_name] = run.GetAdjustedRealTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (!m_seconds.count(m_base))
            return;
        for (const std::string& name : m_measured) {
            if (m_seconds.count(name))
                std::printf("%s / %s = %.3f\n", name.c_str(), m_base.c_str(), m_seconds[name] / m_seconds[m_base]);
        }
    }

private:
    std::string m_base;
    std::vector<std::string> m_measured;
    std::map<std::string, double> m_seconds;
};

// The main of a benchmark program that reports with a RatioReporter.
inline int RunWithRatios(int argc, char** argv, const std::string& base, const std::vector<std::string>& measured)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(base, measured);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

#pragma once

// The steps every benchmark program's main() shares around its own set-up.

#include <QtGlobal>

#include <benchmark/benchmark.h>

namespace vantelle::bench {

// Widget benchmarks run offscreen unless a platform is named (QT_QPA_PLATFORM=xcb in Xvfb).
inline void preferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The mean time per iteration of the work measured and of the work it is set beside, in ms,
// their ratio and the limit that ratio must stay within.
inline void reportRatio(benchmark::State &state, double seconds, double baseSeconds, double limit,
    const char *name = "window_ms", const char *baseName = "alone_ms")
{
    const double n = double(state.iterations());
    state.counters[name] = 1000 * seconds / n;
    state.counters[baseName] = 1000 * baseSeconds / n;
    state.counters["ratio"] = seconds / baseSeconds;
    state.counters["limit"] = limit;
}

// Runs the benchmarks the command line names; 1 for an argument Google Benchmark does not know.
inline int runBenchmarks(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace vantelle::bench

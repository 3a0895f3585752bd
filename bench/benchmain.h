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

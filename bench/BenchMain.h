// The benchmark programs' main: Google Benchmark with the engine log kept to errors.
#pragma once

#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

// Expands to a whole main, for use once per benchmark program. The log level is set before the
// benchmarks run, so routine log lines stay out of the results; an unknown argument returns 1
// without running them.
#define FILCH_BENCHMARK_MAIN()                                         \
  int main(int argc, char** argv) {                                    \
    engine::Log::SetStderrLevel(engine::LogLevel::Error);              \
    benchmark::Initialize(&argc, argv);                                \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;  \
    benchmark::RunSpecifiedBenchmarks();                               \
    benchmark::Shutdown();                                             \
    return 0;                                                          \
  }

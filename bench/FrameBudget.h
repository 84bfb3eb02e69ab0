// One frame's time at 30 frames a second as a run of its own,
// "BM_OneFrameBudget", so that a benchmark whose goal is a share of a frame
// reports it as a ratio to this baseline.
#pragma once

#include <benchmark/benchmark.h>

namespace halvorn_bench {

inline constexpr double kFrameBudgetSeconds = 1.0 / 30.0;

// Call in main before running: the baseline then runs after the benchmark's
// own runs, and a --benchmark_filter still picks it or leaves it out.
inline void RegisterOneFrameBudget() {
    benchmark::RegisterBenchmark("BM_OneFrameBudget",
                                 [](benchmark::State& state) {
                                     for (auto _ : state) state.SetIterationTime(kFrameBudgetSeconds);
                                 })
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace halvorn_bench

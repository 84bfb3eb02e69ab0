// Headless start-up, from an engine reset to the start-up run's Finished,
// beside an empty boot (the same display, an empty scene, one frame). Goal:
// start-up at most 2 times the empty boot; the sample pool step that sleeps
// two seconds is no longer on the start-up path.
#include <benchmark/benchmark.h>

#include "bench/BootHarness.h"
#include "bench/RatioReporter.h"
#include "engine/log/Log.h"

namespace {

void BM_EmptyBoot(benchmark::State& state) {
    for (auto _ : state) {
        auto display = bench_boot::Open(false);
        if (!display) {
            state.SkipWithError("the headless display did not start");
            return;
        }
        engine::Application::Get().RunFrame();
        bench_boot::Close(display);
    }
}
BENCHMARK(BM_EmptyBoot)->Unit(benchmark::kMillisecond);

void BM_StartupToFinished(benchmark::State& state) {
    long long frames = 0;
    for (auto _ : state) {
        auto display = bench_boot::Open(true);
        if (!display) {
            state.SkipWithError("the headless display or the boot scene did not start");
            return;
        }
        int frame = 0;
        for (; frame < 10000 && !bench_boot::StartupFinished(); ++frame) engine::Application::Get().RunFrame();
        if (!bench_boot::StartupFinished()) state.SkipWithError("start-up did not finish");
        frames += frame;
        bench_boot::Close(display);
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartupToFinished)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStandardErrorEnabled(false);
    benchmark::Initialize(&argc, argv);
    halvorn_bench::RatioReporter reporter(
        {{"BM_StartupToFinished", "BM_EmptyBoot", "start-up to Finished / empty boot"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench_boot::RemoveDataFolder();
    return 0;
}

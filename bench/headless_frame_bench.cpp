// A headless frame of the loading screen, beside the same frame rasterised in
// software as headless frames used to be: a headless run builds the draw list
// every frame and makes pixels only for a screenshot. Goal: the frame at most
// 5% of the 33 ms frame budget.
#include <benchmark/benchmark.h>

#include "bench/BootHarness.h"
#include "bench/FrameBudget.h"
#include "bench/RatioReporter.h"
#include "engine/log/Log.h"
#include "engine/render/SdlRenderer.h"

namespace {

constexpr int kBootFrames = 20;  // start-up done, the loading screen showing

std::unique_ptr<engine::render::Display> BootToLoadingScreen(benchmark::State& state) {
    auto display = bench_boot::Open(true);
    if (!display) {
        state.SkipWithError("the headless display or the boot scene did not start");
        return nullptr;
    }
    for (int i = 0; i < kBootFrames; ++i) engine::Application::Get().RunFrame();
    return display;
}

void BM_HeadlessFrame(benchmark::State& state) {
    auto display = BootToLoadingScreen(state);
    if (!display) return;
    for (auto _ : state) engine::Application::Get().RunFrame();
    state.counters["draw_commands"] = static_cast<double>(display->LastFrame().size());
    bench_boot::Close(display);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond);

void BM_HeadlessFrameRasterised(benchmark::State& state) {
    auto display = BootToLoadingScreen(state);
    if (!display) return;
    for (auto _ : state) {
        engine::Application::Get().RunFrame();
        display->Renderer().Draw(display->LastFrame());
        display->Renderer().Flip();
    }
    bench_boot::Close(display);
}
BENCHMARK(BM_HeadlessFrameRasterised)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStandardErrorEnabled(false);
    benchmark::Initialize(&argc, argv);
    halvorn_bench::RegisterOneFrameBudget();
    halvorn_bench::RatioReporter reporter(
        {{"BM_HeadlessFrame", "BM_OneFrameBudget", "headless frame / one frame (33 ms) (goal at most 0.05x)"},
         {"BM_HeadlessFrame", "BM_HeadlessFrameRasterised", "headless frame / the same frame rasterised"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench_boot::RemoveDataFolder();
    return 0;
}

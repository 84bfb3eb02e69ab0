// A headless frame of the loading screen, beside the same frame rasterised in
// software as headless frames used to be: a headless run builds the draw list
// every frame and makes pixels only for a screenshot. Goal: the frame at most
// 5% of the 33 ms frame budget.
#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <string>

#include "bench/BootHarness.h"
#include "engine/log/Log.h"
#include "engine/render/SdlRenderer.h"

namespace {

constexpr double kBudgetSeconds = 1.0 / 30.0;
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

class BudgetReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                _seconds[run.run_name.function_name] = run.GetAdjustedRealTime() / 1e3;  // reported in ms
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto frame = _seconds.find("BM_HeadlessFrame");
        const auto rasterised = _seconds.find("BM_HeadlessFrameRasterised");
        if (frame != _seconds.end())
            std::cout << "headless frame / 33 ms budget: " << frame->second / kBudgetSeconds * 100 << "%\n";
        if (frame != _seconds.end() && rasterised != _seconds.end() && rasterised->second > 0)
            std::cout << "headless frame / the same frame rasterised: " << frame->second / rasterised->second << "x\n";
    }

private:
    std::map<std::string, double> _seconds;
};

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStandardErrorEnabled(false);
    benchmark::Initialize(&argc, argv);
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench_boot::RemoveDataFolder();
    return 0;
}

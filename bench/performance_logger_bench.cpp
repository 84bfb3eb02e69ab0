// The performance logger's per-frame cost (its Update while a record is open
// and sampling, with a menu on top) beside a bare loop doing the same
// additions, division and comparisons on plain locals. The goal is at most
// 2x. The run also counts the allocations made during the logger's frames,
// which must be none: events are built only at reports.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <optional>

#include "RatioReporter.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Battery.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "frame/menus/DefaultMenu.h"
#include "frame/menus/MenuManager.h"
#include "telemetry/performance/PerformanceLogger.h"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

constexpr int kFramesPerIteration = 1000;

void BM_LoggerFrames(benchmark::State& state) {
    auto& app = engine::Application::Get();
    app.Reset();
    engine::Battery::OverrideLevel(0.5f);
    auto* root = engine::SceneObject::Create("MenuRoot");
    auto* menus = engine::SceneObject::Create("Menus")->AddComponent<Halvorn::UI::MenuManager>();
    menus->SetMenuParent(root);
    auto* logger = engine::SceneObject::Create("PerformanceLogger")->AddComponent<PerformanceLogger>();
    app.RunFrame();
    app.RunFrame();  // a frame time of 1/30 s from here on
    logger->SetupNewSessionMonitoring();
    logger->SetMenuManager(menus);
    menus->AddMenu(engine::SceneObject::Create("TaskMenu")->AddComponent<DefaultMenu>());
    for (int i = 0; i < 40; ++i) logger->Update();  // past the unsampled second
    if (!logger->OpenRecord() || logger->OpenRecord()->Samples() == 0)
        state.SkipWithError("the logger is not sampling");

    const long long allocationsBefore = g_allocations.load();
    for (auto _ : state)
        for (int i = 0; i < kFramesPerIteration; ++i) logger->Update();
    const long long allocations = g_allocations.load() - allocationsBefore;
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * kFramesPerIteration);
    benchmark::DoNotOptimize(logger->OpenRecord()->Samples());
    engine::Battery::OverrideLevel(std::nullopt);
    app.Reset();
}

void BM_BareFrames(benchmark::State& state) {
    volatile double frameTime = 1.0 / 30;  // read each frame, as the logger reads the engine's
    float timeInMenu = 0;
    int samples = 0;
    float total = 0;
    std::optional<float> minFps, maxFps;
    for (auto _ : state) {
        for (int i = 0; i < kFramesPerIteration; ++i) {
            const float dt = static_cast<float>(frameTime);
            timeInMenu += dt;
            if (timeInMenu >= 1.0f && dt > 0) {
                ++samples;
                total += dt;
                const float fps = 1.0f / dt;
                minFps = std::min(minFps.value_or(fps), fps);
                maxFps = std::max(maxFps.value_or(fps), fps);
            }
        }
        benchmark::DoNotOptimize(samples);
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(minFps);
        benchmark::DoNotOptimize(maxFps);
    }
}

BENCHMARK(BM_LoggerFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStandardErrorEnabled(false);
    benchmark::Initialize(&argc, argv);
    halvorn_bench::RatioReporter reporter({
        {"BM_LoggerFrames", "BM_BareFrames",
         "performance logger frames / bare sampling loop (goal: at most 2; allocations per frame: 0)"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    engine::Application::Get().Reset();
    return 0;
}

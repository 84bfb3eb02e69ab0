// The performance logger's per-frame cost (its Update, called as the frame
// loop calls it, while a record is open and sampling with a menu on top)
// beside a bare loop doing the same additions, division and comparisons on
// plain locals, reading the frame time from the same place. The goal is at
// most 2x. The run also counts the allocations made during the logger's
// frames, which must be none: events are built only at reports.
//
// The two loops run in alternation, a slice of frames each, and each pair of
// slices gives one ratio. On a shared machine the speed of a core can change
// by half within a second; two runs timed a few seconds apart would compare
// the machine's moods as much as the code, while the two slices of a pair see
// the same machine. The figure is the median over repetitions of each
// repetition's median pair ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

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

void* CountedAllocation(std::size_t size, std::size_t alignment) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    size = size == 0 ? 1 : size;
    void* memory = alignment <= alignof(std::max_align_t)
                       ? std::malloc(size)
                       : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (!memory) throw std::bad_alloc();
    return memory;
}
}  // namespace

// Every form of new is counted, the aligned ones too (the logger's object is
// aligned to a cache line).
void* operator new(std::size_t size) { return CountedAllocation(size, 0); }
void* operator new[](std::size_t size) { return CountedAllocation(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return CountedAllocation(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return CountedAllocation(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }

namespace {

// Long enough that reading the clock around a slice is lost in it.
constexpr int kFramesPerSlice = 10000;
constexpr const char* kRatioCounter = "logger_per_bare";
constexpr const char* kRatioLabel =
    "performance logger frames / bare sampling loop (goal: at most 2; allocations per frame: 0)";

// The bare loop's sums, held in registers while a slice runs.
struct BareSums {
    float timeInMenu = 0;
    int samples = 0;
    float total = 0;
    std::optional<float> minFps, maxFps;
};

// The logger's additions, division and comparisons on locals, reading the
// frame time where the logger reads it, once a frame (volatile: the compiler
// may not take the read out of the loop).
[[gnu::noinline]] void RunBareFrames(BareSums& sums, int frames) {
    const volatile double& frameTime = engine::detail::Frame().unscaledDeltaTime;
    float timeInMenu = sums.timeInMenu;
    int samples = sums.samples;
    float total = sums.total;
    std::optional<float> minFps = sums.minFps, maxFps = sums.maxFps;
    for (int i = 0; i < frames; ++i) {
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
    sums = {timeInMenu, samples, total, minFps, maxFps};
    benchmark::DoNotOptimize(sums);
}

// As the frame loop calls it: through the component's virtual Update.
[[gnu::noinline]] void RunLoggerFrames(engine::Component& logger, int frames) {
    for (int i = 0; i < frames; ++i) logger.Update();
}

double SecondsOf(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

void BM_LoggerBesideBareFrames(benchmark::State& state) {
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

    BareSums bare;
    RunBareFrames(bare, 40);  // past its own unsampled second
    std::vector<double> ratios;
    ratios.reserve(1 << 16);
    double loggerSeconds = 0, bareSeconds = 0;
    long long loggerAllocations = 0;
    bool loggerFirst = false;
    for (auto _ : state) {
        // Which loop goes first alternates, so neither always runs on the
        // caches and predictors the other left.
        loggerFirst = !loggerFirst;
        double logger1 = 0, bare1 = 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool runLogger = (turn == 0) == loggerFirst;
            const long long allocationsBefore = g_allocations.load(std::memory_order_relaxed);
            const auto start = std::chrono::steady_clock::now();
            if (runLogger)
                RunLoggerFrames(*logger, kFramesPerSlice);
            else
                RunBareFrames(bare, kFramesPerSlice);
            const double seconds = SecondsOf(std::chrono::steady_clock::now() - start);
            if (runLogger) {
                loggerAllocations += g_allocations.load(std::memory_order_relaxed) - allocationsBefore;
                logger1 = seconds;
            } else {
                bare1 = seconds;
            }
        }
        state.SetIterationTime(logger1 + bare1);
        loggerSeconds += logger1;
        bareSeconds += bare1;
        if (bare1 > 0 && ratios.size() < ratios.capacity()) ratios.push_back(logger1 / bare1);
    }
    const double frames = static_cast<double>(state.iterations()) * kFramesPerSlice;
    state.counters["logger_ns_per_frame"] = loggerSeconds / frames * 1e9;
    state.counters["bare_ns_per_frame"] = bareSeconds / frames * 1e9;
    state.counters["allocations_per_frame"] = static_cast<double>(loggerAllocations) / frames;
    if (!ratios.empty()) {
        std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
        state.counters[kRatioCounter] = ratios[ratios.size() / 2];
    }
    engine::Battery::OverrideLevel(std::nullopt);
    app.Reset();
}

BENCHMARK(BM_LoggerBesideBareFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->DisplayAggregatesOnly(true);

// The usual table, then the ratio: the median over the repetitions.
class PairRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
            const auto ratio = run.counters.find(kRatioCounter);
            if (ratio != run.counters.end()) _ratio = ratio->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (_ratio) std::cout << kRatioLabel << ": " << *_ratio << "x\n";
    }

private:
    std::optional<double> _ratio;
};

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStandardErrorEnabled(false);
    benchmark::Initialize(&argc, argv);
    PairRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    engine::Application::Get().Reset();
    return 0;
}

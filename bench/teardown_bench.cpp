// Tearing down a scene of N root objects, beside making them: both should grow
// linearly, so the teardown of 10,000 roots costs about ten times that of
// 1,000 (at most twelve), and stays near the cost of making them. Teardowns
// are measured twice: right after the roots were made, while a small scene
// is still in the core's own cache, and from memory, as a scene left after
// a while of play is.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/GrowthReporter.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"

namespace {

class Marker : public engine::Component {};

void MakeRoots(long long count) {
    for (long long i = 0; i < count; ++i) engine::SceneObject::Create("Root")->AddComponent<Marker>();
}

void BM_MakeRoots(benchmark::State& state) {
    engine::Application::Get().Reset();
    for (auto _ : state) {
        MakeRoots(state.range(0));
        state.PauseTiming();
        engine::Application::Get().Reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MakeRoots)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Apply(halvorn_bench::Fastest);

void BM_TearDownRoots(benchmark::State& state) {
    engine::Application::Get().Reset();
    for (auto _ : state) {
        state.PauseTiming();
        MakeRoots(state.range(0));
        state.ResumeTiming();
        engine::Application::Get().Reset();
    }
}
BENCHMARK(BM_TearDownRoots)->Apply(halvorn_bench::Sizes);

void BM_TearDownRootsFromMemory(benchmark::State& state) {
    engine::Application::Get().Reset();
    for (auto _ : state) {
        state.PauseTiming();
        MakeRoots(state.range(0));
        halvorn_bench::EvictCaches();
        state.ResumeTiming();
        engine::Application::Get().Reset();
    }
}
BENCHMARK(BM_TearDownRootsFromMemory)->Apply(halvorn_bench::SizesFromMemory);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStandardErrorEnabled(false);
    benchmark::Initialize(&argc, argv);
    halvorn_bench::GrowthReporter reporter("roots");
    // Past the caches' sizes the growth shows the algorithm alone.
    for (const char* function : {"BM_TearDownRoots", "BM_TearDownRootsFromMemory"})
        reporter.AddGrowth(function, {1000, 10000, 30000});
    for (long long roots : {1000LL, 10000LL})
        reporter.AddRatio({{"BM_TearDownRoots", roots},
                           {"BM_MakeRoots", roots},
                           "teardown / making of " + std::to_string(roots) + " roots"});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    engine::Application::Get().Reset();
    return 0;
}

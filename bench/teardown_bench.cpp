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
BENCHMARK(BM_TearDownRoots)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Apply(halvorn_bench::Fastest);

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
BENCHMARK(BM_TearDownRootsFromMemory)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->Apply(halvorn_bench::Fastest);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStandardErrorEnabled(false);
    benchmark::Initialize(&argc, argv);
    using Growth = halvorn_bench::GrowthReporter;
    std::vector<Growth::Ratio> ratios;
    std::vector<Growth::Run> perRoot;
    for (const std::string function : {"BM_TearDownRoots", "BM_TearDownRootsFromMemory"}) {
        ratios.push_back({{function, 10000}, {function, 1000}, function + ", 10000 / 1000 roots (10x the roots)"});
        // Past the caches' sizes the growth shows the algorithm alone.
        ratios.push_back({{function, 30000}, {function, 10000}, function + ", 30000 / 10000 roots (3x the roots)"});
        for (long long roots : {1000LL, 10000LL, 30000LL}) perRoot.push_back({function, roots});
    }
    for (long long roots : {1000LL, 10000LL})
        ratios.push_back({{"BM_TearDownRoots", roots},
                          {"BM_MakeRoots", roots},
                          "teardown / making of " + std::to_string(roots) + " roots"});
    Growth reporter(std::move(ratios), std::move(perRoot), "roots");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    engine::Application::Get().Reset();
    return 0;
}

// Tearing down a scene of N root objects, beside making them: both should grow
// linearly, so the teardown of 10,000 roots costs about ten times that of
// 1,000 (at most twelve), and stays near the cost of making them.
#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <string>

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
BENCHMARK(BM_MakeRoots)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_TearDownRoots(benchmark::State& state) {
    engine::Application::Get().Reset();
    for (auto _ : state) {
        state.PauseTiming();
        MakeRoots(state.range(0));
        state.ResumeTiming();
        engine::Application::Get().Reset();
    }
}
BENCHMARK(BM_TearDownRoots)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

class GrowthReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                _seconds[run.run_name.function_name][std::stoll(run.run_name.args)] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto& down = _seconds["BM_TearDownRoots"];
        const auto& make = _seconds["BM_MakeRoots"];
        if (down.contains(1000) && down.contains(10000) && down.at(1000) > 0)
            std::cout << "teardown, 10000 / 1000 roots: " << down.at(10000) / down.at(1000) << "x\n";
        // Past the caches' sizes the growth shows the algorithm alone.
        if (down.contains(10000) && down.contains(30000) && down.at(10000) > 0)
            std::cout << "teardown, 30000 / 10000 roots: " << down.at(30000) / down.at(10000) << "x\n";
        for (long long n : {1000LL, 10000LL})
            if (down.contains(n) && make.contains(n) && make.at(n) > 0)
                std::cout << "teardown / making of " << n << " roots: " << down.at(n) / make.at(n) << "x\n";
    }

private:
    std::map<std::string, std::map<long long, double>> _seconds;
};

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStandardErrorEnabled(false);
    benchmark::Initialize(&argc, argv);
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    engine::Application::Get().Reset();
    return 0;
}

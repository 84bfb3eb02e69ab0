// The step queue's own cost per step: validating a 1,000-step graph, and a
// whole run of 1,000, 10,000 and 30,000 instant main-thread steps (no pool, no
// budget), so what is measured is the scheduler. The smaller run is the
// baseline of the larger: ten times the steps should cost about ten times
// the time (at most twelve), and an instant step at most 1.5 microseconds.
#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "frame/steps/ExecutionStepQueue.h"
#include "frame/steps/StartupStepRunner.h"
#include "frame/steps/StepInterfaces.h"

namespace {

using namespace Halvorn::Util;

class InstantStep : public ExecutionStep, public IStartupStep {
public:
    bool StartupRequireMainThreadExecution() override { return true; }
    bool StartupIsAsyncExecution() override { return false; }
    bool StartupIsAsyncExecutionCompleted() override { return true; }
    void StartupExecution(ExecutionStepQueue&, ExecutionMetadata*) override {}
};

constexpr std::size_t kReach = 16;

// A layered graph: each step waits for up to three of the sixteen steps before it.
struct Graph {
    explicit Graph(int count) {
        engine::Application::Get().Reset();
        root = engine::SceneObject::Create("Bench");
        queue = root->AddComponent<ExecutionStepQueue>();
        std::mt19937 random(7);
        std::vector<ExecutionStep*> made;
        for (int i = 0; i < count; ++i) {
            auto* step = engine::SceneObject::Create("S", root)->AddComponent<InstantStep>();
            const int links = made.empty() ? 0 : std::uniform_int_distribution<int>(0, 3)(random);
            if (links > 0) step->AssignedDependencies.emplace();
            for (int l = 0; l < links; ++l) {
                // Near the step, as in a step list written by hand: the graph
                // is as deep as it is long, and what is measured is the
                // scheduler rather than cache misses over a scattered list.
                const std::size_t first = made.size() > kReach ? made.size() - kReach : 0;
                auto* dependency = made[std::uniform_int_distribution<std::size_t>(first, made.size() - 1)(random)];
                step->AssignedDependencies->push_back(engine::Ref<ExecutionStep>(dependency));
            }
            made.push_back(step);
            queue->ExecutionSteps.push_back(engine::Ref<ExecutionStep>(step));
        }
        for (const auto& ref : queue->ExecutionSteps) steps.push_back(ref.Get());
    }
    engine::SceneObject* root = nullptr;
    ExecutionStepQueue* queue = nullptr;
    std::vector<ExecutionStep*> steps;
};

void BM_ValidateGraph(benchmark::State& state) {
    Graph graph(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto map = ExecutionStepQueue::CreateDependencyDict(graph.steps, false);
        std::vector<ExecutionStep*> cycle, missing;
        std::vector<StepType> types;
        benchmark::DoNotOptimize(ExecutionStepQueue::HasCircularDependency(map, cycle));
        benchmark::DoNotOptimize(ExecutionStepQueue::HasMissingSteps(graph.steps, missing));
        benchmark::DoNotOptimize(ExecutionStepQueue::HasMissingStepTypes(graph.steps, types));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ValidateGraph)->Arg(1000);

void BM_FullRun(benchmark::State& state) {
    Graph graph(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        StartExecutionArgs args("bench");
        args.ShouldReleaseMainThreadBetweenSteps = false;
        graph.queue->StartExecution<StartupStepRunner>(std::move(args));
        if (graph.queue->CurrentState() != ExecutionStepQueue::State::Finished)
            state.SkipWithError("run did not finish");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FullRun)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

// Prints the usual table, then how the full run grows with the number of steps.
class GrowthReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.run_name.function_name == "BM_FullRun")
                _seconds[std::stoll(run.run_name.args)] = run.GetAdjustedRealTime() / 1e3;  // reported in ms
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [steps, seconds] : _seconds)
            std::cout << "full run of " << steps << " steps: " << seconds * 1e6 / static_cast<double>(steps)
                      << " us per step\n";
        const auto small = _seconds.find(1000), large = _seconds.find(10000);
        if (small != _seconds.end() && large != _seconds.end() && small->second > 0)
            std::cout << "full run, 10000 / 1000 steps: " << large->second / small->second
                      << "x the time for 10x the steps\n";
        // Past the caches' sizes the growth shows the scheduler alone.
        const auto largest = _seconds.find(30000);
        if (large != _seconds.end() && largest != _seconds.end() && large->second > 0)
            std::cout << "full run, 30000 / 10000 steps: " << largest->second / large->second
                      << "x the time for 3x the steps\n";
    }

private:
    std::map<long long, double> _seconds;
};

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStandardErrorEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

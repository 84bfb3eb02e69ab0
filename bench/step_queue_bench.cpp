// The step queue's own cost per step: validating a 1,000-step graph, and a
// whole run of 1,000, 10,000 and 30,000 instant main-thread steps (no pool, no
// budget), so what is measured is the scheduler. The smaller run is the
// baseline of the larger: ten times the steps should cost about ten times
// the time (at most twelve), and an instant step at most 1.5 microseconds.
// Runs are measured twice: one after the other over the same steps, and each
// from memory, as a real start-up run is.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/GrowthReporter.h"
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

void RunOnce(benchmark::State& state, Graph& graph) {
    StartExecutionArgs args("bench");
    args.ShouldReleaseMainThreadBetweenSteps = false;
    graph.queue->StartExecution<StartupStepRunner>(std::move(args));
    if (graph.queue->CurrentState() != ExecutionStepQueue::State::Finished) state.SkipWithError("run did not finish");
}

// Run after run over the same steps: a small list stays in the core's own
// cache from one run to the next, a large one does not.
void BM_FullRun(benchmark::State& state) {
    Graph graph(static_cast<int>(state.range(0)));
    for (auto _ : state) RunOnce(state, graph);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FullRun)->Apply(halvorn_bench::Sizes);

// Every run starts from memory, as a start-up run does: the sizes then
// compare the same thing, the scheduler's work per step.
void BM_FullRunFromMemory(benchmark::State& state) {
    Graph graph(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        halvorn_bench::EvictCaches();
        state.ResumeTiming();
        RunOnce(state, graph);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_FullRunFromMemory)->Apply(halvorn_bench::SizesFromMemory);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStandardErrorEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    halvorn_bench::GrowthReporter reporter("steps");
    // Past the caches' sizes the growth shows the scheduler alone.
    for (const char* function : {"BM_FullRun", "BM_FullRunFromMemory"})
        reporter.AddGrowth(function, {1000, 10000, 30000});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// The step queue's own cost per step: validating a 1,000-step graph, and a
// whole run of it with instant main-thread steps (no pool, no budget), so
// what is measured is the scheduler.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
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

// A layered graph: each step waits for up to three random earlier steps.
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
                auto* dependency = made[std::uniform_int_distribution<std::size_t>(0, made.size() - 1)(random)];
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
BENCHMARK(BM_FullRun)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStandardErrorEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

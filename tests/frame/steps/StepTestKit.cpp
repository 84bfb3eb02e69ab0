/*
 * Registers the test step types with the engine and builds the scene a queue test runs in. SetUp
 * creates a root object with one queue and subscribes handlers that turn step and queue events
 * into lines of one journal, so a test can compare their common order as text. Rebuild drops that
 * scene and its records and sets up again, for tests that loop over cases.
 */
#include "StepTestKit.h"

#include <thread>

#include "engine/types/TypeRegistry.h"

ENGINE_REGISTER_TYPES {
    using namespace steps_test;
    engine::RegisterComponent<TestStep, Halvorn::Util::ExecutionStep>("Halvorn.Tests.TestStep");
    engine::RegisterComponent<OtherTestStep, TestStep>("Halvorn.Tests.OtherTestStep");
    engine::RegisterComponent<BackgroundOnlyStep, Halvorn::Util::ExecutionStep>("Halvorn.Tests.BackgroundOnlyStep");
}

namespace steps_test {

bool SpinUntil(const std::function<bool()>& condition, int spins) {
    for (int i = 0; i < spins; ++i) {
        if (condition()) return true;
        std::this_thread::yield();
    }
    // One more look after the last yield; with zero spins it is the only one.
    return condition();
}

void QueueTest::SetUp() {
    root = engine::SceneObject::Create("Lifecycle");
    queue = root->AddComponent<ExecutionStepQueue>();
    queue->StepStateChanged.Add([this](ExecutionStepQueue&, const StepStateChangedEventArgs& e) {
        if (!engine::IsMainThread()) ++offMainThreadHandlers;
        auto* step = e.ExecutionStep.Get();
        events.Add("step " + (step ? step->StepName : std::string("?")) + " " + std::string(ToString(e.StepState)));
        stepEvents.push_back(e);
    });
    queue->StepQueueStateChanged.Add([this](ExecutionStepQueue&, const StepQueueStateChangedEventArgs& e) {
        if (!engine::IsMainThread()) ++offMainThreadHandlers;
        events.Add("queue " + std::string(ToString(e.State)));
    });
}

void QueueTest::Rebuild() {
    if (root) engine::Destroy(root);
    journal.Clear();
    events.Clear();
    stepEvents.clear();
    // The call is virtual, so StepGraphTest gets its own steps A, B and C back here as well.
    SetUp();
}

TestStep* QueueTest::AddStep(const std::string& name, std::vector<ExecutionStep*> dependencies) {
    auto* step = AddStepOf<TestStep>(name);
    step->journal = &journal;
    if (!dependencies.empty()) Depend(step, std::move(dependencies));
    return step;
}

void QueueTest::Depend(ExecutionStep* step, std::vector<ExecutionStep*> dependencies) {
    if (!step->AssignedDependencies) step->AssignedDependencies.emplace();
    for (auto* dependency : dependencies) step->AssignedDependencies->push_back(engine::Ref<ExecutionStep>(dependency));
}

}  // namespace steps_test

/*
 * Runs a step's background work as one synchronous call, taking the state from Ready through
 * Executing to Finished. Initialize must come first, as it stores the queue, the metadata and the
 * step that the other methods use.
 */
#include "frame/steps/BackgroundStepRunner.h"

#include "frame/steps/ExecutionStep.h"

namespace Halvorn::Util {

void BackgroundStepRunner::Initialize(ExecutionStepQueue& executionStepQueue,
                                      std::shared_ptr<ExecutionMetadata> metadata, ExecutionStep& executionStep) {
    _executionStepQueue = &executionStepQueue;
    _metadata = std::move(metadata);
    // The cast gives null for a step without IBackgroundStep; WillStartRunForStep then returns
    // false and StartRun has nothing to call.
    _backgroundStep = engine::Ref<IBackgroundStep>(dynamic_cast<IBackgroundStep*>(&executionStep));
    _state = ExecutionStepRunnerState::Ready;
}

ExecutionStartRunThread BackgroundStepRunner::ExecutionStartRunThread() { return ExecutionStartRunThread::MainThread; }

ExecutionStepRunnerState BackgroundStepRunner::State() { return _state; }

bool BackgroundStepRunner::WillStartRunForStep() { return _backgroundStep.Get() != nullptr; }

void BackgroundStepRunner::StartRun() {
    _state = ExecutionStepRunnerState::Executing;
    // A step destroyed since the run began has nothing left to do.
    if (auto* step = _backgroundStep.Get()) step->BackgroundExecution(*_executionStepQueue, _metadata.get());
    // Reached also when the step is gone, so the run can be collected. An exception from the step
    // skips this line and leaves the state at Executing.
    _state = ExecutionStepRunnerState::Finished;
}

}  // namespace Halvorn::Util

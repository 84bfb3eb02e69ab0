/*
 * Carries one start-up step through a run, from Ready through Executing to Finished. Initialize
 * binds the step and must come before StartRun, which dereferences the queue pointer. A
 * synchronous step is finished when StartRun returns; an asynchronous one finishes in a later
 * State call, so State has to be polled.
 */
#include "frame/steps/StartupStepRunner.h"

#include "frame/steps/ExecutionStep.h"

namespace Halvorn::Util {

void StartupStepRunner::Initialize(ExecutionStepQueue& executionStepQueue, std::shared_ptr<ExecutionMetadata> metadata,
                                   ExecutionStep& executionStep) {
    _executionStepQueue = &executionStepQueue;
    _metadata = std::move(metadata);
    // The cast gives null for a step without IStartupStep, and WillStartRunForStep then answers
    // false.
    _startupStep = engine::Ref<IStartupStep>(dynamic_cast<IStartupStep*>(&executionStep));
    _state = ExecutionStepRunnerState::Ready;
    _executionReturned = false;
}

ExecutionStartRunThread StartupStepRunner::ExecutionStartRunThread() {
    auto* step = _startupStep.Get();
    if (step && !step->StartupRequireMainThreadExecution()) return ExecutionStartRunThread::BackgroundThread;
    return ExecutionStartRunThread::MainThread;
}

ExecutionStepRunnerState StartupStepRunner::State() {
    auto* step = _startupStep.Get();
    // A step destroyed while it worked asynchronously will never answer done.
    if (_executionReturned && !step) _state = ExecutionStepRunnerState::Finished;
    // State itself moves the runner on: nothing else marks a step whose work ends after StartRun
    // has returned.
    if (_executionReturned && step && step->StartupIsAsyncExecution() && step->StartupIsAsyncExecutionCompleted())
        _state = ExecutionStepRunnerState::Finished;
    return _state;
}

bool StartupStepRunner::WillStartRunForStep() { return _startupStep.Get() != nullptr; }

void StartupStepRunner::StartRun() {
    _state = ExecutionStepRunnerState::Executing;
    auto* step = _startupStep.Get();
    // A step destroyed since the run began has nothing left to do.
    if (!step) {
        _state = ExecutionStepRunnerState::Finished;
        return;
    }
    // If this throws, the lines below are skipped and the state stays Executing, so the caller has
    // to handle the exception.
    step->StartupExecution(*_executionStepQueue, _metadata.get());
    _executionReturned = true;
    if (!step->StartupIsAsyncExecution() || step->StartupIsAsyncExecutionCompleted())
        _state = ExecutionStepRunnerState::Finished;
}

}  // namespace Halvorn::Util

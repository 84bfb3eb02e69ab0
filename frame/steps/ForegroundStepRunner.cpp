/*
 * Takes one step through a resume: Initialize binds it, StartRun calls its ResumeExecution, and
 * State is polled until it answers Finished. Synchronous steps finish inside StartRun, while
 * asynchronous ones may finish in a later State call.
 */
#include "frame/steps/ForegroundStepRunner.h"

#include "frame/steps/ExecutionStep.h"

namespace Halvorn::Util {

void ForegroundStepRunner::Initialize(ExecutionStepQueue& executionStepQueue,
                                      std::shared_ptr<ExecutionMetadata> metadata, ExecutionStep& executionStep) {
    _executionStepQueue = &executionStepQueue;
    _metadata = std::move(metadata);
    // A step that does not implement IForegroundStep becomes null here, and WillStartRunForStep
    // then answers false for it.
    _foregroundStep = engine::Ref<IForegroundStep>(dynamic_cast<IForegroundStep*>(&executionStep));
    _state = ExecutionStepRunnerState::Ready;
    _executionReturned = false;
}

ExecutionStartRunThread ForegroundStepRunner::ExecutionStartRunThread() {
    auto* step = _foregroundStep.Get();
    if (step && !step->ResumeRequireMainThreadExecution()) return ExecutionStartRunThread::BackgroundThread;
    return ExecutionStartRunThread::MainThread;
}

ExecutionStepRunnerState ForegroundStepRunner::State() {
    auto* step = _foregroundStep.Get();
    // A step destroyed while it worked asynchronously will never answer done.
    if (_executionReturned && !step) _state = ExecutionStepRunnerState::Finished;
    // An asynchronous step's own answer counts only once ResumeExecution has returned, so one that
    // reports completion early still reads as Executing while its call is running.
    if (_executionReturned && step && step->ResumeIsAsyncExecution() && step->ResumeIsAsyncExecutionCompleted())
        _state = ExecutionStepRunnerState::Finished;
    return _state;
}

bool ForegroundStepRunner::WillStartRunForStep() { return _foregroundStep.Get() != nullptr; }

void ForegroundStepRunner::StartRun() {
    _state = ExecutionStepRunnerState::Executing;
    auto* step = _foregroundStep.Get();
    // A step destroyed since the run began has nothing left to do.
    if (!step) {
        _state = ExecutionStepRunnerState::Finished;
        return;
    }
    step->ResumeExecution(*_executionStepQueue, _metadata.get());
    _executionReturned = true;
    // Asynchronous work that is already over finishes here, without waiting for the next poll.
    if (!step->ResumeIsAsyncExecution() || step->ResumeIsAsyncExecutionCompleted())
        _state = ExecutionStepRunnerState::Finished;
}

}  // namespace Halvorn::Util

// The runner shared by start-up and resume runs, which differ only in the
// interface a step implements for them and the names of its four operations
// (supplied by `Ops`). A step that implements the interface belongs to the
// run; it starts on a pool thread when it does not need the main thread, and
// an asynchronous one is done once its completion query answers true.
#pragma once

#include <atomic>
#include <memory>

#include "engine/core/Object.h"
#include "frame/steps/ExecutionStep.h"
#include "frame/steps/IExecutionStepRunner.h"

namespace Halvorn::Util::detail {

template <class Interface, class Ops>
class InterfaceStepRunner : public IExecutionStepRunner {
public:
    void Initialize(ExecutionStepQueue& executionStepQueue, std::shared_ptr<ExecutionMetadata> metadata,
                    ExecutionStep& executionStep) override {
        _executionStepQueue = &executionStepQueue;
        _metadata = std::move(metadata);
        _step = engine::Ref<Interface>(dynamic_cast<Interface*>(&executionStep), executionStep);
        _state = ExecutionStepRunnerState::Ready;
        _executionReturned = false;
    }

    Halvorn::Util::ExecutionStartRunThread ExecutionStartRunThread() override {
        auto* step = _step.Get();
        if (step && !Ops::RequireMainThread(*step)) return ExecutionStartRunThread::BackgroundThread;
        return ExecutionStartRunThread::MainThread;
    }

    ExecutionStepRunnerState State() override {
        auto* step = _step.Get();
        // A step destroyed while it worked asynchronously will never answer done.
        if (_executionReturned && !step) _state = ExecutionStepRunnerState::Finished;
        if (_executionReturned && step && Ops::IsAsync(*step) && Ops::IsAsyncCompleted(*step))
            _state = ExecutionStepRunnerState::Finished;
        return _state;
    }

    bool WillStartRunForStep() override { return _step.Get() != nullptr; }

    void StartRun() override {
        _state = ExecutionStepRunnerState::Executing;
        auto* step = _step.Get();
        // A step destroyed since the run began has nothing left to do.
        if (!step) {
            _state = ExecutionStepRunnerState::Finished;
            return;
        }
        Ops::Execute(*step, *_executionStepQueue, _metadata.get());
        _executionReturned = true;
        if (!Ops::IsAsync(*step) || Ops::IsAsyncCompleted(*step)) _state = ExecutionStepRunnerState::Finished;
    }

private:
    std::atomic<ExecutionStepRunnerState> _state{ExecutionStepRunnerState::Ready};
    // Set once the execute call has returned. Until then a completion flag
    // left over from the step's previous run must not count as done.
    std::atomic<bool> _executionReturned{false};
    engine::Ref<Interface> _step;
    ExecutionStepQueue* _executionStepQueue = nullptr;
    std::shared_ptr<ExecutionMetadata> _metadata;
};

}  // namespace Halvorn::Util::detail

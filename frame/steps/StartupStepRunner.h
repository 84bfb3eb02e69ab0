// Runs start-up steps: a step that implements IStartupStep belongs to the run; it
// starts on a pool thread when it does not need the main thread, and an
// asynchronous one is done once its completion query answers true.
#pragma once

#include <atomic>
#include <memory>

#include "engine/core/Object.h"
#include "frame/steps/IExecutionStepRunner.h"
#include "frame/steps/StepInterfaces.h"

namespace Halvorn::Util {

class StartupStepRunner final : public IExecutionStepRunner {
public:
    void Initialize(ExecutionStepQueue& executionStepQueue, std::shared_ptr<ExecutionMetadata> metadata,
                    ExecutionStep& executionStep) override;
    Halvorn::Util::ExecutionStartRunThread ExecutionStartRunThread() override;
    ExecutionStepRunnerState State() override;
    bool WillStartRunForStep() override;
    void StartRun() override;

private:
    std::atomic<ExecutionStepRunnerState> _state{ExecutionStepRunnerState::Ready};
    // Set once the execute call has returned. Until then a completion flag
    // left over from the step's previous run must not count as done.
    std::atomic<bool> _executionReturned{false};
    engine::Ref<IStartupStep> _startupStep;
    ExecutionStepQueue* _executionStepQueue = nullptr;
    std::shared_ptr<ExecutionMetadata> _metadata;
};

}  // namespace Halvorn::Util

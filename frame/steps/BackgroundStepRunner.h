// Runs backgrounding steps: a step that implements IBackgroundStep belongs to
// the run, always starts on the main thread and is done when its call returns.
#pragma once

#include <atomic>
#include <memory>

#include "engine/core/Object.h"
#include "frame/steps/IExecutionStepRunner.h"
#include "frame/steps/StepInterfaces.h"

namespace Halvorn::Util {

class BackgroundStepRunner final : public IExecutionStepRunner {
public:
    void Initialize(ExecutionStepQueue& executionStepQueue, std::shared_ptr<ExecutionMetadata> metadata,
                    ExecutionStep& executionStep) override;
    Halvorn::Util::ExecutionStartRunThread ExecutionStartRunThread() override;
    ExecutionStepRunnerState State() override;
    bool WillStartRunForStep() override;
    void StartRun() override;

private:
    std::atomic<ExecutionStepRunnerState> _state{ExecutionStepRunnerState::Ready};
    engine::Ref<IBackgroundStep> _backgroundStep;
    ExecutionStepQueue* _executionStepQueue = nullptr;
    std::shared_ptr<ExecutionMetadata> _metadata;
};

}  // namespace Halvorn::Util

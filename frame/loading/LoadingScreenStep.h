// The start-up step that makes the loading-screen manager under the service
// locator and puts the loading view up until the last start-up step hides it.
#pragma once

#include "frame/steps/ExecutionStep.h"
#include "frame/steps/StepInterfaces.h"

class LoadingScreenStep : public Halvorn::Util::ExecutionStep, public Halvorn::Util::IStartupStep {
public:
    bool StartupRequireMainThreadExecution() override { return true; }
    bool StartupIsAsyncExecution() override { return false; }
    bool StartupIsAsyncExecutionCompleted() override { return true; }
    void StartupExecution(Halvorn::Util::ExecutionStepQueue& queue,
                          Halvorn::Util::ExecutionMetadata* metadata) override;
};

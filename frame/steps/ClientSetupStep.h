// The start-up step that brings the saved client, after the location step.
// During onboarding the story brings the client, so the step completes at once.
#pragma once

#include <atomic>

#include "engine/tasks/Task.h"
#include "frame/steps/ExecutionStep.h"
#include "frame/steps/StepInterfaces.h"

class ClientSetupStep : public Halvorn::Util::ExecutionStep, public Halvorn::Util::IStartupStep {
public:
    bool StartupRequireMainThreadExecution() override { return true; }
    bool StartupIsAsyncExecution() override { return true; }
    bool StartupIsAsyncExecutionCompleted() override { return _completed.load(); }
    void StartupExecution(Halvorn::Util::ExecutionStepQueue& queue,
                          Halvorn::Util::ExecutionMetadata* metadata) override;

private:
    engine::Task<> SetUp(bool onboarding);

    std::atomic<bool> _completed{false};
    engine::Task<> _setUp;
};

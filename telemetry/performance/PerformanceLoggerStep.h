// Opens and closes the performance logger's sessions: start-up opens the
// first one and points the logger at the menu stack, every resume opens a new
// one, every backgrounding reports and closes it. Main thread, synchronous.
#pragma once

#include "frame/steps/ExecutionStep.h"
#include "frame/steps/StepInterfaces.h"

class PerformanceLoggerStep : public Halvorn::Util::ExecutionStep,
                              public Halvorn::Util::IStartupStep,
                              public Halvorn::Util::IForegroundStep,
                              public Halvorn::Util::IBackgroundStep {
public:
    bool StartupRequireMainThreadExecution() override { return true; }
    bool StartupIsAsyncExecution() override { return false; }
    bool StartupIsAsyncExecutionCompleted() override { return false; }
    void StartupExecution(Halvorn::Util::ExecutionStepQueue& queue,
                          Halvorn::Util::ExecutionMetadata* metadata) override;

    bool ResumeRequireMainThreadExecution() override { return true; }
    bool ResumeIsAsyncExecution() override { return false; }
    bool ResumeIsAsyncExecutionCompleted() override { return false; }
    void ResumeExecution(Halvorn::Util::ExecutionStepQueue& queue, Halvorn::Util::ExecutionMetadata* metadata) override;

    void BackgroundExecution(Halvorn::Util::ExecutionStepQueue& queue,
                             Halvorn::Util::ExecutionMetadata* metadata) override;
};

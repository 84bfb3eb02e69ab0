// The last step of each queue. At the end of start-up it takes the loading
// screen down (the game shows for the first time) and counts the launch; a
// resume takes down the screen the background run put up, so the screen
// covers the game while it is in the background.
#pragma once

#include "frame/steps/ExecutionStep.h"
#include "frame/steps/StepInterfaces.h"

class FinalizeStartupStep : public Halvorn::Util::ExecutionStep,
                            public Halvorn::Util::IStartupStep,
                            public Halvorn::Util::IForegroundStep,
                            public Halvorn::Util::IBackgroundStep {
public:
    bool StartupRequireMainThreadExecution() override { return true; }
    bool StartupIsAsyncExecution() override { return false; }
    bool StartupIsAsyncExecutionCompleted() override { return true; }
    void StartupExecution(Halvorn::Util::ExecutionStepQueue& queue,
                          Halvorn::Util::ExecutionMetadata* metadata) override;

    bool ResumeRequireMainThreadExecution() override { return true; }
    bool ResumeIsAsyncExecution() override { return false; }
    bool ResumeIsAsyncExecutionCompleted() override { return true; }
    void ResumeExecution(Halvorn::Util::ExecutionStepQueue& queue, Halvorn::Util::ExecutionMetadata* metadata) override;

    void BackgroundExecution(Halvorn::Util::ExecutionStepQueue& queue,
                             Halvorn::Util::ExecutionMetadata* metadata) override;
};

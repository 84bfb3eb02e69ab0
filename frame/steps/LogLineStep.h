// A step that only logs its line, in whichever run it is listed: the boot
// scene's stand-in work until the game's own steps take the queues over, and
// a marker that shows in the log when each run reaches it.
#pragma once

#include <string>

#include "frame/steps/ExecutionStep.h"
#include "frame/steps/StepInterfaces.h"

namespace Halvorn::Util {

class LogLineStep : public ExecutionStep, public IStartupStep, public IForegroundStep, public IBackgroundStep {
public:
    std::string Line;

    bool StartupRequireMainThreadExecution() override { return true; }
    bool StartupIsAsyncExecution() override { return false; }
    bool StartupIsAsyncExecutionCompleted() override { return true; }
    void StartupExecution(ExecutionStepQueue& queue, ExecutionMetadata* metadata) override;

    bool ResumeRequireMainThreadExecution() override { return true; }
    bool ResumeIsAsyncExecution() override { return false; }
    bool ResumeIsAsyncExecutionCompleted() override { return true; }
    void ResumeExecution(ExecutionStepQueue& queue, ExecutionMetadata* metadata) override;

    void BackgroundExecution(ExecutionStepQueue& queue, ExecutionMetadata* metadata) override;
};

}  // namespace Halvorn::Util

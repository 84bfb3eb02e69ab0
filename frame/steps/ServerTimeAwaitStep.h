// Sample steps: ask the game's time server for the time and log the answer,
// once with an awaitable task and once with a frame-driven task. The game
// needs neither. A failed request is logged as an error and the step still
// completes, so a run never waits on an unreachable server.
#pragma once

#include <atomic>
#include <string>

#include "engine/tasks/Task.h"
#include "frame/steps/ExecutionStep.h"
#include "frame/steps/StepInterfaces.h"

namespace Halvorn::Util {

// The time server's address ("http://host:port"), a setting of the samples;
// "/time" is asked for on it.
class ServerTimeStepBase : public ExecutionStep, public IStartupStep, public IForegroundStep {
public:
    std::string TimeServerAddress = "http://127.0.0.1:8080";

    bool StartupRequireMainThreadExecution() override { return true; }
    bool StartupIsAsyncExecution() override { return true; }
    bool StartupIsAsyncExecutionCompleted() override { return _completed.load(); }
    void StartupExecution(ExecutionStepQueue&, ExecutionMetadata*) override { Begin(); }

    bool ResumeRequireMainThreadExecution() override { return true; }
    bool ResumeIsAsyncExecution() override { return true; }
    bool ResumeIsAsyncExecutionCompleted() override { return _completed.load(); }
    void ResumeExecution(ExecutionStepQueue&, ExecutionMetadata*) override { Begin(); }

protected:
    std::string TimeUrl() const { return TimeServerAddress + "/time"; }
    virtual void Begin() = 0;

    std::atomic<bool> _completed{false};
};

}  // namespace Halvorn::Util

class ServerTimeAwaitStep : public Halvorn::Util::ServerTimeStepBase {
protected:
    void Begin() override;

private:
    engine::Task<> Request();
    engine::Task<> _request;
};

class ServerTimeCoroutineStep : public Halvorn::Util::ServerTimeStepBase {
protected:
    void Begin() override;
};

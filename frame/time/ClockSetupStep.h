// A start-up step of our own that places the clock (TimeServiceManager) from
// its template under AppInterface, registers it there and completes once the
// clock has synced. It stands in for the clock's part of the managers step
// and goes when that step lands.
#pragma once

#include <atomic>

#include "engine/scene/Template.h"
#include "engine/tasks/Task.h"
#include "frame/steps/ExecutionStep.h"
#include "frame/steps/StepInterfaces.h"

class TimeServiceManager;

class ClockSetupStep : public Halvorn::Util::ExecutionStep, public Halvorn::Util::IStartupStep {
public:
    // Scene data: the template carrying the TimeServiceManager.
    engine::TemplateRef TimeServiceManagerTemplate;

    bool StartupRequireMainThreadExecution() override { return true; }
    bool StartupIsAsyncExecution() override { return true; }
    bool StartupIsAsyncExecutionCompleted() override { return _completed.load(); }
    void StartupExecution(Halvorn::Util::ExecutionStepQueue& queue,
                          Halvorn::Util::ExecutionMetadata* metadata) override;

private:
    engine::Task<> SyncClock(TimeServiceManager& clock);

    // Polled from pool threads too while the run has pool-thread steps.
    std::atomic<bool> _completed{false};
    engine::Task<> _sync;
};

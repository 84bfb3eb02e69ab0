// The analytics-session step of the start-up and resume queues. At start-up
// it places the analytics object from its template under AppInterface (named
// "AnalyticsManager"), records the install of a new player and then a
// session; on every resume it records a session. It runs after the save
// step, since the session counter lives in the saved player state.
#pragma once

#include "engine/scene/Template.h"
#include "frame/steps/ExecutionStep.h"
#include "frame/steps/StepInterfaces.h"

class RecordSessionStep : public Halvorn::Util::ExecutionStep,
                          public Halvorn::Util::IStartupStep,
                          public Halvorn::Util::IForegroundStep {
public:
    // Scene data: the analytics object's template.
    engine::TemplateRef AnalyticsTemplate;

    bool StartupRequireMainThreadExecution() override { return true; }
    bool StartupIsAsyncExecution() override { return false; }
    bool StartupIsAsyncExecutionCompleted() override { return true; }
    void StartupExecution(Halvorn::Util::ExecutionStepQueue& queue,
                          Halvorn::Util::ExecutionMetadata* metadata) override;

    bool ResumeRequireMainThreadExecution() override { return true; }
    bool ResumeIsAsyncExecution() override { return false; }
    bool ResumeIsAsyncExecutionCompleted() override { return true; }
    void ResumeExecution(Halvorn::Util::ExecutionStepQueue& queue, Halvorn::Util::ExecutionMetadata* metadata) override;
};

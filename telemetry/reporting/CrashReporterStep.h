// The start-up step that starts crash reporting and then leaves a breadcrumb
// for every step event and state change of the queue it runs in. Without a
// key (scene field first, else the run-time setting) it logs one error and
// reporting stays off; the rest of start-up goes on either way.
#pragma once

#include <string>

#include "frame/steps/ExecutionStep.h"
#include "frame/steps/StepInterfaces.h"

class CrashReporterStep : public Halvorn::Util::ExecutionStep, public Halvorn::Util::IStartupStep {
public:
    // The run-time setting read when the scene leaves the key empty.
    static constexpr const char* ApiKeyVariable = "HALVORN_CRASH_API_KEY";

    bool StartupRequireMainThreadExecution() override { return true; }
    bool StartupIsAsyncExecution() override { return false; }
    bool StartupIsAsyncExecutionCompleted() override { return false; }
    void StartupExecution(Halvorn::Util::ExecutionStepQueue& executionStepQueue,
                          Halvorn::Util::ExecutionMetadata* metadata) override;

    static void SetupBreadcrumbs(Halvorn::Util::ExecutionStepQueue& executionStepQueue);

private:
    friend struct CrashReporterStepFields;

    std::string BugsnagAPIKey;  // scene data; the repository's content leaves it empty
};

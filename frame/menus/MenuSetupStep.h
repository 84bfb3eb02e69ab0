// The start-up step that sets up the menu stack: it places the menu manager
// from its template under AppInterface, registers it there, and parents the
// menus under the scene object "MenuRoot" (or under the manager itself when
// the scene has none). Runs before any menu is shown and before the managers
// step, which hands the stack to the performance telemetry.
#pragma once

#include "engine/scene/Template.h"
#include "frame/steps/ExecutionStep.h"
#include "frame/steps/StepInterfaces.h"

class MenuSetupStep : public Halvorn::Util::ExecutionStep, public Halvorn::Util::IStartupStep {
public:
    static constexpr const char* MenuRootName = "MenuRoot";

    // Scene data: the template carrying the AppMenuManager.
    engine::TemplateRef AppMenuManagerTemplate;

    bool StartupRequireMainThreadExecution() override { return true; }
    bool StartupIsAsyncExecution() override { return false; }
    bool StartupIsAsyncExecutionCompleted() override { return true; }
    void StartupExecution(Halvorn::Util::ExecutionStepQueue& queue,
                          Halvorn::Util::ExecutionMetadata* metadata) override;
};

// The start-up step that asks a player who has not accepted the terms of
// service to do so: it opens the terms menu on top of the stack and does not
// wait for the answer. Runs after the menu and save steps.
class TermsOfServiceStep : public Halvorn::Util::ExecutionStep, public Halvorn::Util::IStartupStep {
public:
    bool StartupRequireMainThreadExecution() override { return true; }
    bool StartupIsAsyncExecution() override { return false; }
    bool StartupIsAsyncExecutionCompleted() override { return true; }
    void StartupExecution(Halvorn::Util::ExecutionStepQueue& queue,
                          Halvorn::Util::ExecutionMetadata* metadata) override;
};

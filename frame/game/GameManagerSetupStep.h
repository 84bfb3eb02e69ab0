// The start-up step that places the game manager from its template under
// AppInterface and registers it there; creating the manager creates the
// player. Runs after the configuration step and before the save step, which
// overwrites that player from the save file.
#pragma once

#include "engine/scene/Template.h"
#include "frame/steps/ExecutionStep.h"
#include "frame/steps/StepInterfaces.h"

class GameManagerSetupStep : public Halvorn::Util::ExecutionStep, public Halvorn::Util::IStartupStep {
public:
    // Scene data: the template carrying the GameManager.
    engine::TemplateRef GameManagerTemplate;

    bool StartupRequireMainThreadExecution() override { return true; }
    bool StartupIsAsyncExecution() override { return false; }
    bool StartupIsAsyncExecutionCompleted() override { return true; }
    void StartupExecution(Halvorn::Util::ExecutionStepQueue& queue,
                          Halvorn::Util::ExecutionMetadata* metadata) override;
};

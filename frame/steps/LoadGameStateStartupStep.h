// The start-up step that restores the player's progress: it places the save
// manager from its template under AppInterface, registers it there, and
// completes when the manager's start-up load has finished. Runs after the game
// manager step (which makes the player) and before every step that reads
// saved progress.
#pragma once

#include <atomic>

#include "data/save/SaveStateManager.h"
#include "engine/events/Event.h"
#include "engine/scene/Template.h"
#include "frame/steps/ExecutionStep.h"
#include "frame/steps/StepInterfaces.h"

class LoadGameStateStartupStep : public Halvorn::Util::ExecutionStep, public Halvorn::Util::IStartupStep {
public:
    // Scene data: the template carrying the SaveStateManager.
    engine::TemplateRef SaveStateManagerTemplate;

    bool StartupRequireMainThreadExecution() override { return true; }
    bool StartupIsAsyncExecution() override { return true; }
    bool StartupIsAsyncExecutionCompleted() override { return _completed.load(); }
    void StartupExecution(Halvorn::Util::ExecutionStepQueue& executionStepQueue,
                          Halvorn::Util::ExecutionMetadata* metadata) override;

    void OnDestroy() override;

private:
    void OnLoadStateComplete();

    // Polled from pool threads too while the run has pool-thread steps.
    std::atomic<bool> _completed{false};
    engine::Ref<SaveStateManager> _manager;
    engine::EventToken _completionToken = 0;
};

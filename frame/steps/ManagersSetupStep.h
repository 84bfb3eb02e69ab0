// The start-up step that makes the meta game's managers: it starts the
// attribution SDK, places each manager from its template under AppInterface
// and registers it there, waits for the story runtime, and completes once the
// clock has synced. It runs after the save (the task registry reads saved
// progress) and the menus (the performance logger follows the top menu).
#pragma once

#include <atomic>

#include "engine/attribution/AttributionSdk.h"
#include "engine/core/Object.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Task.h"
#include "frame/steps/ExecutionStep.h"
#include "frame/steps/StepInterfaces.h"

class ManagersSetupStep : public Halvorn::Util::ExecutionStep, public Halvorn::Util::IStartupStep {
public:
    // Scene data: one template per manager, and the SDK's settings.
    engine::TemplateRef ParamManagerTemplate;
    engine::TemplateRef PlayerTaskManagerTemplate;
    engine::TemplateRef LocationManagerTemplate;
    engine::TemplateRef ClientManagerTemplate;
    engine::TemplateRef StoryPlayerTemplate;
    engine::TemplateRef BadgeManagerTemplate;
    engine::TemplateRef PerformanceLoggerTemplate;
    engine::TemplateRef TimeServiceManagerTemplate;
    engine::Ref<engine::AttributionSettings> AttributionSettings;

    bool StartupRequireMainThreadExecution() override { return true; }
    bool StartupIsAsyncExecution() override { return true; }
    bool StartupIsAsyncExecutionCompleted() override { return _completed.load(); }
    void StartupExecution(Halvorn::Util::ExecutionStepQueue& queue,
                          Halvorn::Util::ExecutionMetadata* metadata) override;

    // The SDK's configuration from the settings component, the build
    // configuration and the run-time app secret.
    static engine::AttributionConfig BuildAttributionConfig(const engine::AttributionSettings& settings,
                                                            bool isProduction);

private:
    engine::Task<> SetUp();

    // Polled from pool threads too while the run has pool-thread steps.
    std::atomic<bool> _completed{false};
    engine::Task<> _setUp;
};

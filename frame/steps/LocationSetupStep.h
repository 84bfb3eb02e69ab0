// The start-up step that brings the first location: on a first launch it
// starts the onboarding story (which brings the location) and marks the run
// "onboarding"; otherwise it transits to the saved location. It completes on
// the next location load. It subscribes to the load before starting it, so a
// load that completes at once is not missed.
#pragma once

#include <atomic>

#include "engine/core/Object.h"
#include "engine/events/Event.h"
#include "engine/tasks/Task.h"
#include "frame/steps/ExecutionStep.h"
#include "frame/steps/StepInterfaces.h"

class LocationManager;

class LocationSetupStep : public Halvorn::Util::ExecutionStep, public Halvorn::Util::IStartupStep {
public:
    bool StartupRequireMainThreadExecution() override { return true; }
    bool StartupIsAsyncExecution() override { return true; }
    bool StartupIsAsyncExecutionCompleted() override { return _completed.load(); }
    void StartupExecution(Halvorn::Util::ExecutionStepQueue& queue,
                          Halvorn::Util::ExecutionMetadata* metadata) override;

    // Completes the step; for a scene-data binding (the story on screen).
    void StoryOnScreen() { _completed.store(true); }

    void OnDestroy() override;

private:
    engine::Task<> SetUp(Halvorn::Util::ExecutionMetadata* metadata);
    void OnLocationLoaded();
    void Unsubscribe();

    std::atomic<bool> _completed{false};
    engine::Ref<LocationManager> _locations;
    engine::EventToken _token = 0;
    engine::Task<> _setUp;
    engine::Task<> _transit;
};

/*
 * Loads the clock's template, instantiates it under AppInterface's object, stores the component
 * found there in AppInterface and starts its sync. Each failure on that path throws before the
 * sync starts, so the step then stays uncompleted.
 */
#include "frame/time/ClockSetupStep.h"

#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/types/TypeRegistry.h"
#include "frame/AppInterface.h"
#include "frame/time/TimeServiceManager.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<ClockSetupStep, Halvorn::Util::ExecutionStep>("ClockSetupStep")
        .Field("TimeServiceManagerTemplate", &ClockSetupStep::TimeServiceManagerTemplate);
}

void ClockSetupStep::StartupExecution(Halvorn::Util::ExecutionStepQueue&, Halvorn::Util::ExecutionMetadata*) {
    if (!AppInterface::DoesInstanceExist())
        throw std::runtime_error("ClockSetupStep needs AppInterface; ConfigStep has not run");
    AppInterface& app = *AppInterface::Instance();
    const engine::Template* source = TimeServiceManagerTemplate.Load();
    if (!source)
        throw std::runtime_error("ClockSetupStep: the clock template '" + TimeServiceManagerTemplate.path +
                                 "' could not be loaded");
    engine::SceneObject* object = engine::Instantiate(*source, &app.GetObject());
    if (!object) throw std::runtime_error("ClockSetupStep: the clock template could not be placed");
    object->SetName("TimeServiceManager");
    // Including inactive objects lets a template whose clock sits on a disabled child still be
    // found.
    TimeServiceManager* clock = object->GetComponentInChildren<TimeServiceManager>(engine::Inactive::Include);
    if (!clock)
        throw std::runtime_error("ClockSetupStep: the template '" + TimeServiceManagerTemplate.path +
                                 "' has no TimeServiceManager");
    app.TimeServiceManager = clock;
    // Started last: the coroutine takes the clock by reference, so the null check above must come
    // first.
    _sync = SyncClock(*clock);
}

engine::Task<> ClockSetupStep::SyncClock(TimeServiceManager& clock) {
    // The flag is set after the await, so a sync that throws leaves the step uncompleted.
    co_await clock.CalculateServerOffset();
    _completed.store(true);
}

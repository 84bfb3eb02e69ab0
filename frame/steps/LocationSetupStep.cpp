/*
 * Starts SetUp as a coroutine that either plays the onboarding story or transits to the saved
 * location. The step's completion does not come from that coroutine ending but from
 * onLocationLoaded, whose handler unsubscribes and sets the flag the queue polls. An error in
 * SetUp sets the same flag.
 */
#include "frame/steps/LocationSetupStep.h"

#include <exception>
#include <stdexcept>

#include "data/player/Player.h"
#include "data/save/SaveStateManager.h"
#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"
#include "frame/AppInterface.h"
#include "supergame/locations/LocationManager.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<LocationSetupStep, Halvorn::Util::ExecutionStep>("LocationSetupStep");
}

void LocationSetupStep::StartupExecution(Halvorn::Util::ExecutionStepQueue&,
                                         Halvorn::Util::ExecutionMetadata* metadata) {
    _setUp = SetUp(metadata);
}

engine::Task<> LocationSetupStep::SetUp(Halvorn::Util::ExecutionMetadata* metadata) {
    try {
        AppInterface& app = *AppInterface::Instance();
        SaveStateManager* save = app.SaveStateManager.Get();
        LocationManager* locations = app.LocationManager.Get();
        if (!save || !locations || !Player::instance)
            throw std::runtime_error("the save, the player and the location manager must be set up first");
        // Stored before subscribing, because OnLocationLoaded removes its subscription through
        // this reference.
        _locations = locations;
        // NOTE: subscribed before anything can load a location, so a load that
        // completes at once still completes the step.
        _token = locations->onLocationLoaded.Add([this] { OnLocationLoaded(); });
        if (save->shouldShowOnboardingBehavior()) {
            co_await locations->PlayOnboardingStory();
            if (metadata) (*metadata)["onboarding"] = true;
        } else {
            _transit = locations->TransitToLocation(Player::instance->currentLocationID);
            co_await _transit;
        }
    } catch (const engine::TaskCancelled&) {
        // Cancellation is passed on without completing the step or logging an error.
        throw;
    } catch (const std::exception& error) {
        engine::Log::Error("LocationSetupStep: the first location could not be set up: {0}", error.what());
        // After a failure the awaited load may never come, so the subscription is dropped and the
        // step completes by itself.
        Unsubscribe();
        _completed.store(true);
    }
}

void LocationSetupStep::OnLocationLoaded() {
    Unsubscribe();
    _completed.store(true);
}

// Clearing _locations makes a repeated call harmless: when OnDestroy follows OnLocationLoaded, the
// second call finds null and removes nothing.
void LocationSetupStep::Unsubscribe() {
    if (_locations) _locations->onLocationLoaded.Remove(_token);
    _locations = nullptr;
}

void LocationSetupStep::OnDestroy() { Unsubscribe(); }

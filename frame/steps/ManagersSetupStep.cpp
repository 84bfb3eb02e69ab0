/*
 * Builds the meta game's managers in a fixed order inside one coroutine, registering each on
 * AppInterface as soon as it is placed. StartupExecution starts the coroutine, which waits twice:
 * for the story player's initialisation and for the clock's server offset. The flag the queue
 * polls is set after the second wait, or after a logged failure. Later code finds the managers
 * through AppInterface, so the order here decides what is available during each wait.
 */
#include "frame/steps/ManagersSetupStep.h"

#include <exception>

#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"
#include "frame/AppInterface.h"
#include "frame/time/TimeServiceManager.h"
#include "frame/config/GameConfig.h"
#include "frame/menus/AppMenuManager.h"
#include "frame/params/ParamManager.h"
#include "frame/steps/ManagerTemplate.h"
#include "story/StoryPlayer.h"
#include "supergame/badges/BadgeManager.h"
#include "supergame/clients/ClientManager.h"
#include "supergame/locations/LocationManager.h"
#include "supergame/tasks/PlayerTaskManager.h"
#include "telemetry/performance/PerformanceLogger.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<ManagersSetupStep, Halvorn::Util::ExecutionStep>("ManagersSetupStep")
        .Field("ParamManagerTemplate", &ManagersSetupStep::ParamManagerTemplate)
        .Field("PlayerTaskManagerTemplate", &ManagersSetupStep::PlayerTaskManagerTemplate)
        .Field("LocationManagerTemplate", &ManagersSetupStep::LocationManagerTemplate)
        .Field("ClientManagerTemplate", &ManagersSetupStep::ClientManagerTemplate)
        .Field("StoryPlayerTemplate", &ManagersSetupStep::StoryPlayerTemplate)
        .Field("BadgeManagerTemplate", &ManagersSetupStep::BadgeManagerTemplate)
        .Field("PerformanceLoggerTemplate", &ManagersSetupStep::PerformanceLoggerTemplate)
        .Field("TimeServiceManagerTemplate", &ManagersSetupStep::TimeServiceManagerTemplate)
        .Field("AttributionSettings", &ManagersSetupStep::AttributionSettings);
}

// Copies the settings field by field and uses no state of the step, which is why it can be static.
// Only the environment and the app secret come from elsewhere.
engine::AttributionConfig ManagersSetupStep::BuildAttributionConfig(const engine::AttributionSettings& settings,
                                                                    bool isProduction) {
    engine::AttributionConfig config;
    config.appToken = settings.appToken;
    // The game's build decides; the settings' own environment is not used.
    config.environment =
        isProduction ? engine::AttributionEnvironment::Production : engine::AttributionEnvironment::Sandbox;
    config.allowSuppressLogLevel = settings.logLevel == static_cast<int>(engine::AttributionLogLevel::Verbose);
    // The settings hold the level as a plain integer and the cast does not check it, so the value
    // must be one of the enum's.
    config.logLevel = static_cast<engine::AttributionLogLevel>(settings.logLevel);
    config.sendInBackground = settings.sendInBackground;
    config.eventBufferingEnabled = settings.eventBuffering;
    config.launchDeferredDeeplink = settings.launchDeferredDeeplink;
    // The SDK's message is an argument, not the format, so braces in it do not disturb the log
    // call.
    config.logDelegate = [](const std::string& message) { engine::Log::Info("{0}", message); };
    config.appSecret = engine::AttributionSecret::FromEnvironment();
    return config;
}

void ManagersSetupStep::StartupExecution(Halvorn::Util::ExecutionStepQueue&, Halvorn::Util::ExecutionMetadata*) {
    _setUp = SetUp();
}

engine::Task<> ManagersSetupStep::SetUp() {
    using Halvorn::Util::InstantiateManager;
    try {
        AppInterface& app = *AppInterface::Instance();
        // Missing settings cost only the attribution SDK; the managers below are still made.
        if (AttributionSettings) {
            // Without a game configuration the build counts as not production: a null app.Config
            // gives false, and the SDK starts in the Sandbox environment.
            engine::AttributionSdk::Start(
                BuildAttributionConfig(*AttributionSettings, app.Config && app.Config->IsProduction));
        } else {
            engine::Log::Error("ManagersSetupStep: no attribution settings; the attribution SDK is not started");
        }
        // InstantiateManager throws on failure, which ends the whole sequence. If the client
        // manager's template fails, for example, the param, task and location managers stay
        // registered, while the story player and everything after it are never made by this step.
        app.ParamManager = &InstantiateManager<ParamManager>(ParamManagerTemplate, "ParamManager", StepName);
        app.PlayerTaskManager =
            &InstantiateManager<PlayerTaskManager>(PlayerTaskManagerTemplate, "PlayerTaskManager", StepName);
        app.LocationManager =
            &InstantiateManager<LocationManager>(LocationManagerTemplate, "LocationManager", StepName);
        app.ClientManager = &InstantiateManager<ClientManager>(ClientManagerTemplate, "ClientManager", StepName);
        auto& story = InstantiateManager<StoryPlayer>(StoryPlayerTemplate, "StoryPlayer", StepName);
        // Registered before the wait below, so code that runs in the meantime can already find the
        // story player.
        app.StoryPlayer = &story;
        // The badge manager, the performance logger and the clock are placed only once this wait
        // is over.
        co_await story.InitNaninovel();
        app.BadgeManager = &InstantiateManager<BadgeManager>(BadgeManagerTemplate, "BadgeManager", StepName);
        auto& performance =
            InstantiateManager<PerformanceLogger>(PerformanceLoggerTemplate, "PerformanceLogger", StepName);
        app.performanceLogger = &performance;
        // Reads the menu manager as registered at this moment; if the menus are not set up yet,
        // the logger is handed null.
        performance.SetMenuManager(app.AppMenuManager.Get());
        auto& clock =
            InstantiateManager<TimeServiceManager>(TimeServiceManagerTemplate, "TimeServiceManager", StepName);
        app.TimeServiceManager = &clock;
        co_await clock.CalculateServerOffset();
    } catch (const engine::TaskCancelled&) {
        throw;  // the engine is shutting down; nobody waits for this step any more
    } catch (const std::exception& error) {
        // Not rethrown, so the step still completes and start-up goes on with whatever managers
        // were registered before the failure.
        engine::Log::Error("ManagersSetupStep: the managers could not be set up: {0}", error.what());
    }
    // Reached after success or a logged error, but not after cancellation, which leaves through
    // the rethrow above.
    _completed.store(true);
}

/*
 * On a first launch, asks the story player to play the player's firstLaunchStory and then marks
 * the run's metadata; on later launches it only makes its checks and returns. It reads the save
 * and the story player from AppInterface, so the steps that register them have to run before it. A
 * missing piece throws out of StartupExecution.
 */
#include "frame/steps/FirstLaunchStartupStep.h"

#include <stdexcept>

#include "data/player/Player.h"
#include "data/save/SaveStateManager.h"
#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"
#include "frame/AppInterface.h"
#include "frame/steps/ExecutionStepQueue.h"
#include "frame/steps/LocationSetupStep.h"
#include "story/StoryPlayer.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<FirstLaunchStartupStep, Halvorn::Util::ExecutionStep>("FirstLaunchStartupStep");
}

void FirstLaunchStartupStep::StartupExecution(Halvorn::Util::ExecutionStepQueue& queue,
                                              Halvorn::Util::ExecutionMetadata* metadata) {
    // Scanned before the save is looked at, so a queue listing both steps is reported on later
    // launches too. It only warns; the step carries on.
    for (const auto& step : queue.ExecutionSteps)
        if (dynamic_cast<LocationSetupStep*>(step.Get()))
            engine::Log::Warning(
                "FirstLaunchStartupStep and LocationSetupStep are both listed in {0}: "
                "a first launch starts the onboarding story twice",
                queue.GetObject().Name());
    AppInterface& app = *AppInterface::Instance();
    SaveStateManager* save = app.SaveStateManager.Get();
    if (!save) throw std::runtime_error("FirstLaunchStartupStep needs the save; LoadGameStateStartupStep has not run");
    // Returning players leave here, so the player and the story player are demanded only on a
    // first launch.
    if (!save->shouldShowOnboardingBehavior()) return;
    StoryPlayer* story = app.StoryPlayer.Get();
    if (!story || !Player::instance)
        throw std::runtime_error("FirstLaunchStartupStep needs the player and the story player");
    // Not awaited: the story plays on while start-up goes on.
    _story = story->PlayScript(Player::instance->firstLaunchStory);
    if (metadata) (*metadata)["onboarding"] = true;
}

/*
 * Replaces the location object under the configured root and runs the first-launch story.
 * TransitToLocation does every change of location, including the opening one. PlayOnboardingStory
 * listens for the story's end, starts the script and then begins that transit without waiting for
 * it; OnStoryEnded later finishes the onboarding through the save manager.
 */
#include "supergame/locations/LocationManager.h"

#include <stdexcept>

#include "data/player/Player.h"
#include "data/save/SaveStateManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/WaitFor.h"
#include "engine/types/TypeRegistry.h"
#include "frame/AppInterface.h"
#include "story/StoryPlayer.h"
#include "telemetry/performance/PerformanceLogger.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<LocationManager>("LocationManager")
        .Field("defaultLocationID", &LocationManager::defaultLocationID)
        .Field("locationRootName", &LocationManager::locationRootName);
}

namespace {

// Done from the second poll on: the awaiting task resumes on the next frame.
struct OneFrame {
    mutable int polls = 0;
    bool IsDone() const { return polls++ > 0; }
};

}  // namespace

engine::Task<> LocationManager::TransitToLocation(std::optional<std::string> locationID) {
    const std::string id = locationID.value_or(defaultLocationID);
    // Asking for the location already shown builds nothing and leaves the player's record alone,
    // but still raises the event, so callers waiting for it are not left hanging.
    if (currentLocation && currentLocation->locationID == id) {
        onLocationLoaded.Invoke();
        co_return;
    }
    OneFrame nextFrame;
    co_await engine::WaitFor(nextFrame);
    engine::SceneObject* root = engine::SceneManager::FindObject(locationRootName);
    if (!root)
        engine::Log::Error("LocationManager: no scene object {0}; the location is placed at the root",
                           locationRootName);
    // Read after the wait, so whichever location is current by now is the one removed.
    if (currentLocation) engine::Destroy(&currentLocation->GetObject());
    engine::SceneObject* object = engine::SceneObject::Create(id, root);
    Location* location = object->AddComponent<Location>();
    location->locationID = id;
    // The current location and the player's id are set before the event, so its handlers already
    // see the new place.
    currentLocation = location;
    if (Player::instance) Player::instance->currentLocationID = id;
    onLocationLoaded.Invoke();
    if (AppInterface::DoesInstanceExist())
        if (auto* performance = AppInterface::Instance()->performanceLogger.Get())
            performance->AttemptToLogOnLocationChange();
}

engine::Task<> LocationManager::PlayOnboardingStory() {
    StoryPlayer* story = AppInterface::Instance()->StoryPlayer.Get();
    if (!story) throw std::runtime_error("LocationManager: the story player is not set up");
    // Dropping the earlier subscription first keeps a repeated call from finishing the onboarding
    // twice. The new one is added before the script starts, so its end cannot be missed.
    story->StoryScriptEndedEvent.Remove(_storyEndedToken);
    _storyEndedToken = story->StoryScriptEndedEvent.Add([this](const std::string& script) { OnStoryEnded(script); });
    std::optional<std::string> script;
    if (Player::instance) script = Player::instance->firstLaunchStory;
    co_await story->PlayScript(script);
    // NOTE: the story runtime would place the player in the first location
    // with its opening lines; until it exists, the opening transit stands in.
    StartOpeningTransit();
}

// The task is kept in a member and not awaited, so PlayOnboardingStory completes while the
// location is still loading.
void LocationManager::StartOpeningTransit() { _openingTransit = TransitToLocation(std::nullopt); }

// Unsubscribes first, so only the first script to end finishes the onboarding and later stories do
// not.
void LocationManager::OnStoryEnded(const std::string&) {
    if (StoryPlayer* story = AppInterface::Instance()->StoryPlayer.Get())
        story->StoryScriptEndedEvent.Remove(_storyEndedToken);
    if (SaveStateManager* save = AppInterface::Instance()->SaveStateManager.Get()) save->FinishOnboarding();
}

void LocationManager::OnDestroy() {
    // The app interface may be gone before this object, and it is needed to reach the story
    // player. While it exists, the handler has to be removed because it captures this.
    if (!AppInterface::DoesInstanceExist()) return;
    if (StoryPlayer* story = AppInterface::Instance()->StoryPlayer.Get())
        story->StoryScriptEndedEvent.Remove(_storyEndedToken);
}

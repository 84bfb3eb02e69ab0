/*
 * Awake builds the player from the scene's configuration, and PlayAnimation starts a coroutine
 * that loads a template, places a copy and starts the copy's timeline. Each way out of the
 * coroutine either releases the asset handle or moves it into the timeline. A waiting action is
 * finished at once on failure, otherwise when the timeline stops.
 */
#include "frame/game/GameManager.h"

#include <memory>

#include "data/player/Player.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Assets.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/TimelinePlayer.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/types/TypeRegistry.h"
#include "supergame/tasks/AnimationAction.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<GameManager>("GameManager").Field("playerConfig", &GameManager::playerConfig);
}

namespace {

constexpr const char* kLoadFailed = "Animation load from addressable failed.";

// A cut-scene that cannot play still finishes the action that waits for it,
// so its task goes on instead of waiting for ever with the HUD hidden.
void FinishWaitingAction(const engine::Ref<AnimationAction>& action) {
    // The Ref reads as null once its action is destroyed, so an action that went away during the
    // load or the play is skipped.
    if (action) action->FinishAction();
}

}  // namespace

void GameManager::Awake() {
    if (Player::instance) return;
    PlayerConfig* config = playerConfig.Get();
    if (!config) {
        engine::Log::Error("GameManager on {0} has no readable playerConfig; no player is created.",
                           GetObject().Name());
        return;
    }
    Player::instance = std::make_unique<Player>(*config);
}

void GameManager::PlayAnimation(const std::string& animationID, AnimationAction* action) {
    StartCoroutine(PlayAnimationRoutine(animationID, engine::Ref<AnimationAction>(action)));
}

// Both parameters are taken by value: the coroutine goes on after PlayAnimation has returned, when
// the caller's string may be gone and a raw action pointer could dangle.
engine::Coroutine GameManager::PlayAnimationRoutine(std::string animationID, engine::Ref<AnimationAction> action) {
    engine::AssetHandle handle = engine::Assets::LoadAsync(animationID);
    while (!handle->IsDone()) co_await engine::NextFrame{};

    // A failed load and an asset that holds no template both leave cutScene null, so one branch
    // below handles the two cases.
    const engine::Asset* asset = handle->Status() == engine::AssetStatus::Succeeded ? handle->Result() : nullptr;
    const engine::Template* cutScene = asset ? asset->GetTemplate() : nullptr;
    if (!cutScene) {
        engine::Log::Error(kLoadFailed);
        engine::Assets::Release(handle);
        FinishWaitingAction(action);
        co_await engine::NextFrame{};
        co_return;
    }

    // Without the parent the copy stands at the root of the active scene.
    engine::SceneObject* parent = engine::SceneManager::FindObject(CutSceneParentName);
    if (!parent)
        engine::Log::Warning("Scene object {0} not found; the cut-scene {1} plays at the scene root.",
                             CutSceneParentName, animationID);
    engine::SceneObject* copy = engine::Instantiate(*cutScene, parent);
    TimelinePlayer* timeline = copy ? copy->GetComponent<TimelinePlayer>() : nullptr;
    if (!timeline) {
        engine::Log::Error("Cut-scene {0} has no TimelinePlayer on its root; nothing is played.", animationID);
        if (copy) engine::Destroy(copy);
        engine::Assets::Release(handle);
        FinishWaitingAction(action);
        co_return;
    }
    // Added before StartTimeline, so that a timeline which stops straight away still finishes the
    // action.
    if (action) timeline->onTimelineStopped.Add([action] { FinishWaitingAction(action); });
    timeline->StartTimeline(std::move(handle));
}

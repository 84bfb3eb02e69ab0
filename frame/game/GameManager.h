// Creates the player at start-up and plays the cut-scene timelines that task
// actions ask for. Lives under AppInterface for the whole run; several
// cut-scenes may play at once, each from its own copy of its template.
#pragma once

#include <string>

#include "data/config/PlayerConfig.h"
#include "engine/assets/RecordAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Coroutine.h"

class AnimationAction;

class GameManager : public engine::Component {
public:
    static inline const std::string CutSceneParentName = "Canvas_UI prep";

    // Scene data.
    engine::RecordAssetRef<PlayerConfig> playerConfig;

    // Makes Player::instance from playerConfig, unless a player exists.
    void Awake() override;

    // Loads the cut-scene template `animationID`, places a copy under
    // "Canvas_UI prep" and plays it; `action` (may be null) finishes when it
    // stops. Returns at once; the play is a frame-driven task of this manager.
    void PlayAnimation(const std::string& animationID, AnimationAction* action);

private:
    engine::Coroutine PlayAnimationRoutine(std::string animationID, engine::Ref<AnimationAction> action);
};

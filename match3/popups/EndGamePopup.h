// The end of a level, won or lost: the level number, the score and copies of
// the HUD's goal elements with their ticks, with Replay and Exit.
#pragma once

#include "engine/ui/Text.h"
#include "match3/popups/Popup.h"

namespace Cobbleton::Game::Popups {

class EndGamePopup : public Core::Popup {
public:
    engine::Ref<engine::ui::Text> levelText;
    engine::Ref<engine::ui::Text> scoreText;
    engine::Ref<engine::SceneObject> goalGroup;
    engine::Ref<engine::SceneObject> scoreOnlyReachedText;
    engine::Ref<engine::SceneObject> girl;
    engine::Ref<engine::SceneObject> boy;

    void Start() override;
    void SetLevel(int level);
    void SetScore(int score);
    void SetGoals(const engine::SceneObject* group);
    void Replay();
};

class WinPopup : public EndGamePopup {};

class LosePopup : public EndGamePopup {
public:
    void OnDestroy() override;
};

}  // namespace Cobbleton::Game::Popups

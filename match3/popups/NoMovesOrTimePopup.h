// The offer when a level runs out of moves or time: extra moves or seconds
// for coins (or the coin shop when coins are short), or give up.
#pragma once

#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "match3/popups/Popup.h"

namespace Cobbleton::Game::Scenes {
class GameScene;
}

namespace Cobbleton::Game::Popups {

class NoMovesOrTimePopup : public Core::Popup {
public:
    engine::Ref<engine::ui::Text> numCoinsText;
    engine::Ref<engine::SceneObject> movesGroup;
    engine::Ref<engine::SceneObject> timeGroup;
    engine::Ref<engine::ui::Text> title1Text;
    engine::Ref<engine::ui::Text> title2Text;
    engine::Ref<engine::ui::Text> numExtraMovesText;
    engine::Ref<engine::ui::Text> costText;
    engine::Ref<engine::fx::ParticleSystem> coinParticles;
    engine::Ref<engine::SceneObject> girl;
    engine::Ref<engine::SceneObject> boy;
    engine::Ref<Scenes::GameScene> gameScene;

    void Start() override;
    void SetGameScene(Scenes::GameScene* scene);
    void Play();
    void Exit();
};

}  // namespace Cobbleton::Game::Popups

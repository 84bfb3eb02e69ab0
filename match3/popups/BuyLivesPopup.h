// The puzzle's own lives shop, reached only when the meta game has not hooked
// its refill-lives menu in: the lives held, the countdown to the next one and
// the refill price.
#pragma once

#include <string>
#include <vector>

#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match3/currency/LivesSystem.h"
#include "match3/popups/AnimatedButton.h"
#include "match3/popups/Popup.h"

namespace Cobbleton::Game::Popups {

class BuyLivesPopup : public Core::Popup {
public:
    std::string lifeSprite;
    std::vector<engine::Ref<engine::ui::Image>> lifeImages;
    engine::Ref<engine::ui::Text> refillCostText;
    engine::Ref<engine::ui::Text> timeToNextLifeText;
    engine::Ref<engine::fx::ParticleSystem> lifeParticles;
    engine::Ref<Core::AnimatedButton> refillButton;
    engine::Ref<engine::ui::Image> refillButtonImage;
    std::string refillButtonDisabledSprite;
    bool openedPopupAfterFailingLevelAndRunningOutOfLives = false;

    bool ValidForAndroidBackButton() const override { return true; }
    void Start() override;
    void OnDestroy() override;
    void Refill();
    void CloseButtonPressed();

private:
    void UpdateLifeImages(int lives);
    void DisableRefillButton();
    Common::LivesSystem::Subscription _subscription;
    bool _subscribed = false;
};

}  // namespace Cobbleton::Game::Popups

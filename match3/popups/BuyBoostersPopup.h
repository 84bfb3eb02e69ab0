// The booster shop: one booster's picture, name and description, and its
// price in coins; the coin shop opens when coins are short.
#pragma once

#include <string>

#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match3/popups/Popup.h"

namespace Cobbleton::Game::UI {
class BuyBoosterButton;
}

namespace Cobbleton::Game::Popups {

class BuyBoostersPopup : public Core::Popup {
public:
    std::string lollipopSprite, bombSprite, switchSprite, colorBombSprite;
    engine::Ref<engine::ui::Text> boosterNameText;
    engine::Ref<engine::ui::Text> boosterDescriptionText;
    engine::Ref<engine::ui::Image> boosterImage;
    engine::Ref<engine::ui::Text> boosterAmountText;
    engine::Ref<engine::ui::Text> boosterCostText;
    engine::Ref<engine::ui::Text> numCoinsText;
    engine::Ref<engine::fx::ParticleSystem> coinParticles;
    engine::Ref<UI::BuyBoosterButton> buyButton;

    void Start() override;
    void SetBooster(UI::BuyBoosterButton* button);
    void Buy();
};

}  // namespace Cobbleton::Game::Popups

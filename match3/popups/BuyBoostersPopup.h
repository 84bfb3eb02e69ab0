// The booster purchase as the HUD's booster buttons reach it: it remembers the
// button it sells for. The shop itself (prices, coins, the purchase) comes
// with the level's popups.
#pragma once

#include "engine/core/Component.h"
#include "match3/ui/BuyBoosterButton.h"

namespace Cobbleton::Game::Popups {

class BuyBoostersPopup : public engine::Component {
public:
    engine::Ref<UI::BuyBoosterButton> buyButton;

    void SetBooster(UI::BuyBoosterButton* button) { buyButton = button; }
};

}  // namespace Cobbleton::Game::Popups

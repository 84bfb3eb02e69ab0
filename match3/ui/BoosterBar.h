// The level's booster buttons, one per tool in the order Lollipop, Bomb,
// Switch, ColorBomb. A level offers only the tools its file makes available;
// the others' buttons are hidden.
#pragma once

#include "engine/core/Component.h"

namespace Cobbleton::Game::Common {
class Level;
}

namespace Cobbleton::Game::UI {

class BuyBoosterButton;

class BoosterBar : public engine::Component {
public:
    engine::Ref<BuyBoosterButton> button1;
    engine::Ref<BuyBoosterButton> button2;
    engine::Ref<BuyBoosterButton> button3;
    engine::Ref<BuyBoosterButton> button4;

    void SetData(const Common::Level& level);
};

}  // namespace Cobbleton::Game::UI

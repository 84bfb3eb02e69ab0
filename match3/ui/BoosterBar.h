// The level's booster buttons. The board hands it the level at set-up; the
// buttons and their stock come with the HUD.
#pragma once

#include "engine/core/Component.h"

namespace Cobbleton::Game::Common {
class Level;
}

namespace Cobbleton::Game::UI {

class BoosterBar : public engine::Component {
public:
    void SetData(const Common::Level&) {}
};

}  // namespace Cobbleton::Game::UI

// Fits the level canvas to the screen: the configuration's default
// width-or-height match, or the match of the first override for this screen's
// size in pixels.
#pragma once

#include "engine/core/Component.h"

namespace Cobbleton::Game::UI {

class AdjustCanvasToResolution : public engine::Component {
public:
    void Awake() override;
};

}  // namespace Cobbleton::Game::UI

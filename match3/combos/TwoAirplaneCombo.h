// Two airplanes: a diamond of three waves around the cell, under the bomb's blast.
#pragma once

#include "match3/combos/ExplodingCombo.h"

namespace Cobbleton::Game::Common {

class TwoAirplaneCombo : public ExplodingCombo {
public:
    engine::Coroutine Resolve(GameBoard& board, std::vector<engine::SceneObject*>& tiles, FxPool* fxPool) override;
    ExplodingPattern GetExplodingPattern() const override;
};

}  // namespace Cobbleton::Game::Common

// Two rockets, or an airplane with a rocket: a horizontal and a vertical
// rocket are made in the cell and go off together, clearing its whole row
// and column. The two combos behave the same.
#pragma once

#include "match3/combos/Combo.h"

namespace Cobbleton::Game::Common {

class TwoUniversalRocketCombo : public Combo {
public:
    engine::Coroutine Resolve(GameBoard& board, std::vector<engine::SceneObject*>& tiles, FxPool* fxPool) override;
};

class AirplaneWithUniversalRocketCombo : public Combo {
public:
    engine::Coroutine Resolve(GameBoard& board, std::vector<engine::SceneObject*>& tiles, FxPool* fxPool) override;
};

}  // namespace Cobbleton::Game::Common

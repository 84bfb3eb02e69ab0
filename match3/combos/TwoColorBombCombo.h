// Two colour bombs: every candy on the board goes, and every other colour
// bomb on it goes off with a combo of its own; everything else is hit only
// by what those explosions reach.
#pragma once

#include "match3/combos/ColorBombCombo.h"

namespace Cobbleton::Game::Common {

class TwoColorBombCombo : public ColorBombCombo {
public:
    engine::Coroutine Resolve(GameBoard& board, std::vector<engine::SceneObject*>& tiles, FxPool* fxPool) override;
};

}  // namespace Cobbleton::Game::Common

// Two bombs: a 7 x 7 spiral of 26 waves out from the cell.
#pragma once

#include "match3/combos/ExplodingCombo.h"

namespace Cobbleton::Game::Common {

class TwoUniversalBombCombo : public ExplodingCombo {
public:
    engine::Coroutine Resolve(GameBoard& board, std::vector<engine::SceneObject*>& tiles, FxPool* fxPool) override;
    ExplodingPattern GetExplodingPattern() const override;
};

}  // namespace Cobbleton::Game::Common

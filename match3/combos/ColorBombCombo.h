// The colour bomb's combos. A colour bomb set off by an explosion rather than
// a swap runs the colour-bomb-with-candy combo with no first tile, which then
// picks the colour itself.
//
// NOTE: the replacement of candies, the trails and the explosions of the
// colour bomb's combos come with the combos themselves. Until then Resolve
// keeps the board's bookkeeping sound: the bomb counts as exploding for as
// long as it stays on screen, then it and the combo go back to their pools.
#pragma once

#include "match3/combos/Combo.h"

namespace Cobbleton::Game::Common {

class ColorBombCombo : public Combo {
public:
    engine::Coroutine Resolve(GameBoard& board, std::vector<engine::SceneObject*>& tiles, FxPool* fxPool) override;
};

class ColorBombWithCandyCombo : public ColorBombCombo {};

}  // namespace Cobbleton::Game::Common

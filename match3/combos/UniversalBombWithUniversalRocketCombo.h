// A bomb with a rocket or an airplane: three rockets clear the rows through
// and beside the cell, then three more clear the columns. The rockets fly
// from free positions and never enter the grid.
#pragma once

#include "match3/combos/ExplodingCombo.h"

namespace Cobbleton::Game::Common {

enum class UniversalRocketDirection : int;

class UniversalBombWithUniversalRocketCombo : public ExplodingCombo {
public:
    engine::Coroutine Resolve(GameBoard& board, std::vector<engine::SceneObject*>& tiles, FxPool* fxPool) override;
    // No pattern: the rows and columns are the board's own.
    ExplodingPattern GetExplodingPattern() const override { return {}; }

    // A rocket at the position of cell (x, y) moved by the offsets, in tile
    // heights (right and down); null without a rocket pool.
    engine::SceneObject* CreateRocket(GameBoard& board, int x, int y, int xOffset, int yOffset,
                                      UniversalRocketDirection direction) const;
    // The rocket's flight, and its return to its pool once the flight is over.
    void ExplodeRocket(GameBoard& board, engine::SceneObject* rocket) const;
};

}  // namespace Cobbleton::Game::Common

// A combo that clears a pattern around its cell in timed waves: a square grid
// of wave numbers centred on the cell, turned into lists of the pieces there.
#pragma once

#include <optional>
#include <vector>

#include "match3/combos/Combo.h"

namespace Cobbleton::Game::Common {

class ExplodingCombo : public Combo {
public:
    // Row 0 is the top row; 0 means the cell is not hit.
    struct ExplodingPattern {
        std::vector<std::vector<int>> grid;
        int numberOfWaves = 0;
    };
    // The objects of a wave's cells; none for a cell off the board or a hole.
    using Wave = std::vector<engine::SceneObject*>;
    // A wave no cell of the pattern belongs to is absent: it costs no waiting time.
    using Waves = std::vector<std::optional<Wave>>;

    virtual ExplodingPattern GetExplodingPattern() const = 0;

    Waves GetTilesToExplode(GameBoard& board, int x, int y) const;
    // Explodes the waves in order, each after its gap, with the combo's own
    // object counted as exploding meanwhile. Power-ups reached set off their own waves.
    engine::Coroutine ExplodeNeighboringTilesAsynchronously(GameBoard& board, Waves waves,
                                                            bool didAnySpecialCandyExplode);

protected:
    ExplodingCombo() = default;
};

// Plain lists of waves (the board's rows and columns) as waves that are all present.
ExplodingCombo::Waves AllPresent(std::vector<ExplodingCombo::Wave> waves);

}  // namespace Cobbleton::Game::Common

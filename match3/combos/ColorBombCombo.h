// The colour bomb's combos. The bomb picks a colour, sends a trail to every
// candy of it (not under a jelly) one after another and, in the power-up
// variants, turns each into the partner's kind of power-up; then all of them
// go off together. A colour bomb set off by an explosion rather than a swap
// runs the colour-bomb-with-candy combo with no first tile, which then picks
// the board's most frequent colour and leaves the settle to whoever set it off.
#pragma once

#include <utility>
#include <vector>

#include "match3/board/GameBoard.h"
#include "match3/combos/Combo.h"
#include "match3/levels/LevelEnums.h"

namespace Cobbleton::Game::Common {

class ColorBombCombo : public Combo {
public:
    engine::Coroutine Resolve(GameBoard& board, std::vector<engine::SceneObject*>& tiles, FxPool* fxPool) override;
    // What each target becomes; none (the base) sends the trails only.
    virtual GameBoard::PowerupCreation GetPowerupCreationFunction(GameBoard& board);
    // The board's dominant colour in the base.
    virtual CandyColor GetCandyColorToReplace(GameBoard& board);

    // The cells of the candies of the chosen colour that no jelly covers, last cell first.
    std::vector<std::pair<int, int>> GetCandyTileLocationsToReplace(GameBoard& board,
                                                                    const std::vector<engine::SceneObject*>& tiles);
    static void ShowSpawnFx(Core::ObjectPool* pool, engine::Vector3 position, float scale);
};

class ColorBombWithCandyCombo : public ColorBombCombo {
public:
    // The candy's own colour after a swap; the dominant one when the bomb was set off by an explosion.
    CandyColor GetCandyColorToReplace(GameBoard& board) override;
};

class ColorBombWithAirplaneCombo : public ColorBombCombo {
public:
    GameBoard::PowerupCreation GetPowerupCreationFunction(GameBoard& board) override;
};

class ColorBombWithUniversalBombCombo : public ColorBombCombo {
public:
    GameBoard::PowerupCreation GetPowerupCreationFunction(GameBoard& board) override;
};

class ColorBombWithUniversalRocketCombo : public ColorBombCombo {
public:
    // Draws the direction anew on every call: each target gets its own.
    GameBoard::PowerupCreation GetPowerupCreationFunction(GameBoard& board) override;
};

}  // namespace Cobbleton::Game::Common

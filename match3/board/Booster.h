// The tap boosters: a tool applied to the one piece the player tapped. A new
// booster is made for each use; the Switch tool has none, the board swaps
// the two pieces itself.
#pragma once

#include <memory>

#include "engine/core/SceneObject.h"
#include "match3/levels/LevelEnums.h"

namespace Cobbleton::Game::Common {

class GameBoard;

class Booster {
public:
    virtual ~Booster() = default;
    virtual void Resolve(GameBoard& board, engine::SceneObject* tile) = 0;

    // The booster of a tool; none for Switch.
    static std::unique_ptr<Booster> For(ToolType tool);
};

// Explodes the tapped piece.
class LollipopBooster : public Booster {
public:
    void Resolve(GameBoard& board, engine::SceneObject* tile) override;
};

// Explodes the destructible pieces of the nine cells around the tapped one.
class BombBooster : public Booster {
public:
    void Resolve(GameBoard& board, engine::SceneObject* tile) override;
};

// Explodes the tapped piece and puts a colour bomb in its cell.
class ColorBombBooster : public Booster {
public:
    void Resolve(GameBoard& board, engine::SceneObject* tile) override;
};

}  // namespace Cobbleton::Game::Common

// A combo: what two power-ups (or a colour bomb and a candy) do together
// instead of swapping. One component per pooled combo object; its resolution
// runs as a frame-driven task of the combo and hands its object back to the
// combo pool when it ends.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/tasks/Coroutine.h"

namespace Cobbleton::Game::Common {

class FxPool;
class GameBoard;
class Tile;

class Combo : public engine::Component {
public:
    Tile* tileA = nullptr;  // the dragged piece; none for a colour bomb set off by an explosion
    Tile* tileB = nullptr;  // the piece dropped on: its cell is the combo's cell
    engine::Ref<engine::SceneObject> comboObject;

    // `tiles` is the board's grid.
    virtual engine::Coroutine Resolve(GameBoard& board, std::vector<engine::SceneObject*>& tiles, FxPool* fxPool) = 0;

protected:
    Combo() = default;
};

}  // namespace Cobbleton::Game::Common

// A combo: what two power-ups (or a colour bomb and a candy) do together
// instead of swapping. One component per pooled combo object. Its resolution
// runs as a frame-driven task of the board (GameBoard::StartCombo), not of the
// combo, because the combo hands its own object back to its pool while the
// explosions it started still run; everything a resolution needs later is
// read when it starts, since the pool may hand the object out again.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tasks/Coroutine.h"

namespace Cobbleton::Core {
class ObjectPool;
}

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

    // The combo's cell and world position: those of `tileB`, read before it goes back to its pool.
    struct Origin {
        int x = 0;
        int y = 0;
        engine::Vector3 position;
    };
    Origin GetOrigin() const;
    // Both pieces back to their pools at once; they are no grid entries any more.
    void ReturnPieces(GameBoard& board) const;

    // Hands the combo's object back to its pool and forgets the pieces, so
    // that the next use of the object starts clean.
    void ReturnComboObject(GameBoard& board);

    // An object of `pool` put at `position` with its particles playing; null without one.
    static engine::SceneObject* PlaceEffect(Core::ObjectPool* pool, engine::Vector3 position, float scale = 1.0f);
    // The sound manager may be absent.
    static void PlaySound(const char* name, float volume);
    static void PlaySoundDelayed(const char* name, float delay, float volume);

protected:
    Combo() = default;
};

}  // namespace Cobbleton::Game::Common

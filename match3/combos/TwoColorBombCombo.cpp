#include "match3/combos/TwoColorBombCombo.h"

#include "match3/pieces/Tile.h"

namespace Cobbleton::Game::Common {

engine::Coroutine TwoColorBombCombo::Resolve(GameBoard& board, std::vector<engine::SceneObject*>& tiles, FxPool*) {
    // By index: explosions replace entries as the walk goes, never the list's length.
    for (std::size_t i = tiles.size(); i-- > 0;) {
        engine::SceneObject* object = tiles[i];
        if (object && (object->GetComponent<Candy>() || object->GetComponent<ColorBomb>()))
            board.ExplodeTile(object, false, true, false, 0, 1.0f, 1);
    }
    ReturnPieces(board);
    PlaySound("TwoColorBombEndExplosion", 1.0f);
    board.ApplyGravity();
    ReturnComboObject(board);
    co_return;
}

}  // namespace Cobbleton::Game::Common

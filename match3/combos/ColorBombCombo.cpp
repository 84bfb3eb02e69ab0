#include "match3/combos/ColorBombCombo.h"

#include "engine/types/TypeRegistry.h"
#include "match3/board/GameBoard.h"
#include "match3/pieces/Tile.h"
#include "match3/pools/ObjectPool.h"

namespace Cobbleton::Game::Common {

engine::Coroutine ColorBombCombo::Resolve(GameBoard& board, std::vector<engine::SceneObject*>&, FxPool*) {
    engine::Ref<engine::SceneObject> bomb = tileB ? &tileB->GetObject() : nullptr;
    const float stay = tileB ? tileB->softKillTime : 0.0f;
    if (bomb) board.tilesProcessingExplosionCoroutine.insert(bomb.Get());
    if (stay > 0) co_await engine::WaitForSeconds{stay};
    if (engine::SceneObject* object = bomb.Get()) {
        board.tilesProcessingExplosionCoroutine.erase(object);
        board.ReturnTileToPool(object);
    }
    tileA = nullptr;
    tileB = nullptr;
    if (engine::SceneObject* own = comboObject.Get()) board.ReturnTileToPool(own);
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<Combo>("Cobbleton.Game.Common.Combo");
    engine::RegisterComponent<ColorBombCombo, Combo>("Cobbleton.Game.Common.ColorBombCombo");
    engine::RegisterComponent<ColorBombWithCandyCombo, ColorBombCombo>("Cobbleton.Game.Common.ColorBombWithCandyCombo");
}

}  // namespace Cobbleton::Game::Common

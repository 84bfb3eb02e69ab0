// What candies, cookies, cherry apples and fixed blocks show and report when
// they explode.
#include "engine/ui/Animator.h"
#include "match3/board/GameState.h"
#include "match3/pieces/GameSprites.h"
#include "match3/pieces/Tile.h"
#include "match3/pools/FxPool.h"

namespace Cobbleton::Game::Common {

void Candy::ShowExplosionFx(FxPool* pool, float, int) {
    if (engine::ui::Animator::HasAnimator(GetObject()))
        GetObject().GetComponent<engine::ui::Animator>()->SetTrigger("Kill");
    // The animator trigger above does not depend on the pool, so a null pool loses just the placed
    // effect.
    if (pool) PlaceEffect(pool->GetCandyExplosionPool(color));
}

void Candy::UpdateGameState(GameState& state) { state.AddCandy(color); }

void Cookie::ShowExplosionFx(FxPool* pool, float, int) {
    if (pool) PlaceEffect(pool->cookieExplosion.Get());
}

void Cookie::UpdateGameState(GameState& state) {
    // Explode calls this before the layer is taken off, so a count of 1 means this hit removes the
    // last one: a cookie of three layers reports on its third hit.
    if (itemCount == 1) state.AddCookie();
}

// Runs after the explosion coroutine has lowered itemCount, so a hit on three layers shows the
// sprite for two.
void Cookie::UpdateImage() { ShowGameSprite(GetObject(), PrefixOfImage + std::to_string(itemCount)); }

void CherryApple::UpdateGameState(GameState& state) { state.AddCherryApple(); }

void SpecialBlock::ShowExplosionFx(FxPool* pool, float, int) {
    if (pool) PlaceEffect(pool->GetSpecialBlockExplosion(type));
}

void SpecialBlock::UpdateGameState(GameState& state) { state.AddSpecialBlock(type); }

}  // namespace Cobbleton::Game::Common

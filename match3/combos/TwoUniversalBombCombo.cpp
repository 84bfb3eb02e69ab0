/*
 * Works through a grid of 49 cells one numbered wave at a time, then settles the board. Resolve
 * turns the grid into waves and waits for them to end before gravity and the return of the combo's
 * object.
 */
#include "match3/combos/TwoUniversalBombCombo.h"

#include "match3/board/GameBoard.h"
#include "match3/board/detail/BoardTiming.h"
#include "match3/pools/FxPool.h"

namespace Cobbleton::Game::Common {

// The 1 at row 3, column 3 is the cell itself, as 7 / 2 gives 3. The closing 26 must cover the
// highest number used, since GetTilesToExplode skips anything above it.
ExplodingCombo::ExplodingPattern TwoUniversalBombCombo::GetExplodingPattern() const {
    // A spiral out from the cell; the outer two rings go two cells at a time.
    return {{
                {17, 17, 16, 15, 14, 13, 13},
                {17, 17, 16, 15, 14, 13, 13},
                {18, 18, 5, 4, 3, 12, 12},
                {19, 19, 6, 1, 2, 11, 11},
                {20, 20, 7, 8, 9, 10, 10},
                {21, 21, 22, 23, 24, 25, 26},
                {21, 21, 22, 23, 24, 25, 26},
            },
            26};
}

engine::Coroutine TwoUniversalBombCombo::Resolve(GameBoard& board, std::vector<engine::SceneObject*>&, FxPool* fxPool) {
    const Origin origin = GetOrigin();
    ReturnPieces(board);
    co_await engine::WaitForSeconds{detail::BoardTiming().delayBeforeRocketBombComboExplosion};
    // Collected after the wait, so the waves hold what is in the cells now, not when the combo
    // began.
    Waves waves = GetTilesToExplode(board, origin.x, origin.y);
    PlaceEffect(fxPool ? fxPool->twoUniversalBombExplosionPool.Get() : nullptr, origin.position);
    PlaySound("BombExplosion", 1.25f);
    co_await ExplodeNeighboringTilesAsynchronously(board, std::move(waves), true);
    board.ApplyGravity();
    ReturnComboObject(board);
}

}  // namespace Cobbleton::Game::Common

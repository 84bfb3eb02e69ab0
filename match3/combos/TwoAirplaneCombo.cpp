/*
 * Hits 13 cells around the combo's cell in three waves and settles the board after the last.
 * GetExplodingPattern feeds the inherited GetTilesToExplode, and Resolve hands the result to the
 * coroutine that explodes it.
 */
#include "match3/combos/TwoAirplaneCombo.h"

#include "match3/board/GameBoard.h"
#include "match3/pieces/Tile.h"

namespace Cobbleton::Game::Common {

namespace {

// During the end-of-level award many explosions come together; each is quieter.
constexpr float AwardSoftening = 1.35f;

}  // namespace

// Half of the 5 rows is 2, so the 1 at row 2, column 2 is the cell itself.
ExplodingCombo::ExplodingPattern TwoAirplaneCombo::GetExplodingPattern() const {
    return {{
                {0, 0, 3, 0, 0},
                {0, 3, 2, 3, 0},
                {3, 2, 1, 2, 3},
                {0, 3, 2, 3, 0},
                {0, 0, 3, 0, 0},
            },
            3};
}

engine::Coroutine TwoAirplaneCombo::Resolve(GameBoard& board, std::vector<engine::SceneObject*>&, FxPool* fxPool) {
    const Origin origin = GetOrigin();
    ReturnPieces(board);
    Waves waves = GetTilesToExplode(board, origin.x, origin.y);
    UniversalBomb::ShowBlast(fxPool, origin.position);
    // While awarding, the volume is 1 / 1.35, about 0.74.
    PlaySound("BombExplosion", 1.0f / (board.CurrentlyAwarding() ? AwardSoftening : 1.0f));
    co_await ExplodeNeighboringTilesAsynchronously(board, std::move(waves), true);
    board.ApplyGravity();
    ReturnComboObject(board);
}

}  // namespace Cobbleton::Game::Common

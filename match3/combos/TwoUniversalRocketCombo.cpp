#include "match3/combos/TwoUniversalRocketCombo.h"

#include "match3/board/GameBoard.h"
#include "match3/board/detail/BoardTiming.h"
#include "match3/pools/FxPool.h"

namespace Cobbleton::Game::Common {

namespace {

// The rockets are softer than one alone: two go off at once.
constexpr float RocketVolume = 0.55f;

void ExplodeRocket(GameBoard& board, GameBoard::TileObject rocket) {
    board.ExplodeTile(rocket, true, true, false, 0, RocketVolume, 1);
}

engine::Coroutine ResolveRocketPair(Combo& combo, GameBoard& board, FxPool* fxPool) {
    const Combo::Origin origin = combo.GetOrigin();
    const int x = origin.x, y = origin.y;
    Combo::PlaceEffect(fxPool ? fxPool->rocketFirecrackerExplosionPool.Get() : nullptr, origin.position);
    Combo::PlaySound("ColorBomb", 1.0f);
    combo.ReturnPieces(board);

    // Both rockets are made in the cell; the vertical one is its grid entry.
    board.ReturnTileToPool(board.GetTile(x, y));
    GameBoard::TileObject horizontal = board.CreateHorizontalUniversalRocketTile(x, y);
    GameBoard::TileObject vertical = board.CreateVerticalUniversalRocketTile(x, y);
    co_await engine::WaitForSeconds{detail::BoardTiming().delayBeforeRocketFireCrackerComboExplosion};

    ExplodeRocket(board, horizontal);
    // NOTE: should the horizontal rocket have left an empty block in the cell,
    // that block goes, and the vertical rocket takes the cell back so that its
    // own explosion leaves the cell's one block; the grid never keeps an
    // object that went back to its pool.
    if (GameBoard::TileObject left = board.GetTile(x, y); vertical && left != vertical && board.IsEmptyBlock(left)) {
        board.ReturnTileToPool(left);
        board.SetTile(vertical, x, y);
    }
    ExplodeRocket(board, vertical);
    board.ApplyGravity();
    combo.ReturnComboObject(board);
}

}  // namespace

engine::Coroutine TwoUniversalRocketCombo::Resolve(GameBoard& board, std::vector<engine::SceneObject*>&,
                                                   FxPool* fxPool) {
    co_await ResolveRocketPair(*this, board, fxPool);
}

engine::Coroutine AirplaneWithUniversalRocketCombo::Resolve(GameBoard& board, std::vector<engine::SceneObject*>&,
                                                            FxPool* fxPool) {
    co_await ResolveRocketPair(*this, board, fxPool);
}

}  // namespace Cobbleton::Game::Common

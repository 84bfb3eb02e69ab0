/*
 * Sends three rockets along rows y - 1 to y + 1, then three along columns x - 1 to x + 1, and
 * settles the board. The rockets are only the visible flight: the pieces go through one
 * ExplodeNeighboringTilesAsynchronously task per line, started just before its rocket. Resolve
 * collects the six tasks and returns the combo's object once all have ended.
 */
#include "match3/combos/UniversalBombWithUniversalRocketCombo.h"

#include <array>

#include "match3/board/GameBoard.h"
#include "match3/board/detail/BoardTiming.h"
#include "match3/pieces/Tile.h"
#include "match3/pools/FxPool.h"

namespace Cobbleton::Game::Common {

namespace {

// How long a launched rocket stays before it goes back to its pool.
constexpr float RocketFlightTime = 2.0f;

}  // namespace

engine::SceneObject* UniversalBombWithUniversalRocketCombo::CreateRocket(GameBoard& board, int x, int y, int xOffset,
                                                                         int yOffset,
                                                                         UniversalRocketDirection direction) const {
    // A negative index turns into a huge unsigned value, so the one bounds check covers both ends
    // and the position falls back to zero.
    const auto idx = static_cast<std::size_t>(board.GetTileIndex(x, y));
    engine::Vector3 position = idx < board.tilePositions.size() ? board.tilePositions[idx] : engine::Vector3{};
    // The tile height serves both axes; rows count downwards.
    position.x += static_cast<float>(xOffset) * board.tileH;
    // With a tileH of 2, a yOffset of -1 adds 2 to the position's y, one tile up.
    position.y -= static_cast<float>(yOffset) * board.tileH;
    return direction == UniversalRocketDirection::Horizontal ? board.CreateHorizontalRocketTileAtPosition(position)
                                                             : board.CreateVerticalRocketTileAtPosition(position);
}

// Hits no piece itself. A null rocket is skipped, so without a rocket pool the waves still clear
// their lines.
void UniversalBombWithUniversalRocketCombo::ExplodeRocket(GameBoard& board, engine::SceneObject* rocket) const {
    if (!rocket) return;
    if (auto* piece = rocket->GetComponent<UniversalRocket>()) piece->ShowExplosionFx(board.fxPool.Get(), 1.0f, 3);
    board.RemoveTileFromBoard(rocket, RocketFlightTime);
}

engine::Coroutine UniversalBombWithUniversalRocketCombo::Resolve(GameBoard& board, std::vector<engine::SceneObject*>&,
                                                                 FxPool* fxPool) {
    const Origin origin = GetOrigin();
    const int x = origin.x, y = origin.y;
    PlaceEffect(fxPool ? fxPool->rocketBombLightningStrikePool.Get() : nullptr, origin.position, 2.0f);
    PlaySound("ColorBomb", 1.0f);
    ReturnPieces(board);
    co_await engine::WaitForSeconds{detail::BoardTiming().delayBeforeRocketBombComboExplosion};

    std::vector<engine::CoroutineHandle> tasks;
    std::array<engine::SceneObject*, 3> rockets{};
    // The offsets -1, 0 and 1 match the rows y - 1, y and y + 1 of the launch loop below.
    for (int i = 0; i < 3; ++i) rockets[i] = CreateRocket(board, x, y, 0, i - 1, UniversalRocketDirection::Horizontal);
    co_await engine::WaitForSeconds{detail::BoardTiming().delayBeforeLaunchingAfterSpawningRockets};
    for (int i = 0; i < 3; ++i) {
        // Started but not awaited, so the three rows clear side by side. The pieces of a row are
        // looked up at launch, after both waits. AllPresent keeps even an empty wave present, so
        // it still takes its gap.
        tasks.push_back(board.StartCoroutine(ExplodeNeighboringTilesAsynchronously(
            board, AllPresent(board.GetTilesExplodingInRow(x, y - 1 + i)), true)));
        ExplodeRocket(board, rockets[i]);
    }
    co_await engine::WaitForSeconds{detail::BoardTiming().delayBetweenHorizontalAndVerticaRockets};

    // The array can be reused, because the row rockets were already handed to RemoveTileFromBoard.
    for (int i = 0; i < 3; ++i) rockets[i] = CreateRocket(board, x, y, i - 1, 0, UniversalRocketDirection::Vertical);
    co_await engine::WaitForSeconds{detail::BoardTiming().delayBeforeLaunchingAfterSpawningRockets};
    for (int i = 0; i < 3; ++i) {
        // Columns are looked up only now, so they hold what the rows have left by this time; row
        // tasks may still be running.
        tasks.push_back(board.StartCoroutine(ExplodeNeighboringTilesAsynchronously(
            board, AllPresent(board.GetTilesExplodingInColumn(x - 1 + i, y)), true)));
        ExplodeRocket(board, rockets[i]);
    }

    // The settle waits for the explosions still running.
    board.ApplyGravity();
    // Awaited one after another, so the object is returned only after the slowest task.
    for (const engine::CoroutineHandle& task : tasks) co_await task;
    ReturnComboObject(board);
}

}  // namespace Cobbleton::Game::Common

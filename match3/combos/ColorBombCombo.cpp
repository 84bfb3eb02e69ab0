/*
 * Resolves a colour bomb by listing the candies of one colour, flying a trail to each and then
 * exploding the listed cells together. Resolve is the shared sequence; the variants only override
 * which colour is chosen and what a target turns into. It suspends once, before the first trail.
 * Everything after that is scheduled with delays counted from the same moment, so the task ends
 * and the combo object goes back to its pool while trails are still flying. Callbacks that run
 * later therefore hold the board, a pool or a position, not the combo.
 */
#include "match3/combos/ColorBombCombo.h"

#include <algorithm>
#include <cmath>

#include "engine/random/Random.h"
#include "engine/tween/Tweens.h"
#include "match3/board/detail/BoardTiming.h"
#include "match3/pieces/Tile.h"
#include "match3/pools/FxPool.h"
#include "match3/pools/ObjectPool.h"

namespace Cobbleton::Game::Common {

namespace {

// The look of a resolution: rainbow trails when the targets become power-ups, electric ones otherwise.
struct Style {
    // Null when there is no effects pool; the trails are then skipped, but targets keep their
    // timing.
    Core::ObjectPool* trailPool = nullptr;
    float trailSpeed = 1;
    float firstWait = 0;
    Core::ObjectPool* spawnPool = nullptr;
    // Scale of the first burst, at the bomb; the bursts where trails land use 1.
    float firstScale = 1;
};

Style StyleFor(bool rainbow, const FxPool* fxPool) {
    const VFXTimingManager& t = detail::BoardTiming();
    if (rainbow)
        return {fxPool ? fxPool->rainbowTrailPool.Get() : nullptr, t.rainbowTrailMovingSpeed,
                t.delayBeforeShootingRainbows, fxPool ? fxPool->rainbowSpawnPool.Get() : nullptr, 2.0f};
    return {fxPool ? fxPool->electricTrailPool.Get() : nullptr, t.electricTrailMovingSpeed,
            t.delayBeforeShootingElectricTrails, fxPool ? fxPool->electricSpawnPool.Get() : nullptr, 1.5f};
}

float Distance(engine::Vector3 a, engine::Vector3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// ---- The resolution --------------------------------------------------------------------------

engine::Coroutine ColorBombCombo::Resolve(GameBoard& board, std::vector<engine::SceneObject*>& tiles, FxPool* fxPool) {
    // Without a colour bomb in tileA, tileB is taken unchecked. That covers a bomb set off by an
    // explosion, where tileA is null and so there is no partner.
    Tile* bomb = tileA && tileA->GetObject().GetComponent<ColorBomb>() ? tileA : tileB;
    Tile* partner = bomb == tileA ? tileB : tileA;
    if (!bomb) {
        ReturnComboObject(board);
        co_return;
    }
    engine::SceneObject* const bombObject = &bomb->GetObject();
    // The bomb may be gone after the wait, so this reference is tested before the bomb is used
    // again; position and softKillTime are read now for the same reason.
    const engine::Ref<engine::SceneObject> bombRef = bombObject;
    const engine::Vector3 bombPosition = bombObject->Position();
    const engine::Vector3 origin = tileB ? tileB->GetObject().Position() : bombPosition;
    const float softKillTime = bomb->softKillTime;

    board.tilesProcessingExplosionCoroutine.insert(bombObject);
    bomb->ShowExplosionFx(fxPool, 1.0f, 1);
    // The partner leaves before the targets are listed, so a swapped candy does not become a
    // target of its own combo. Both tile pointers stay set until ReturnComboObject, so the colour
    // can still be asked for.
    if (partner) board.RemoveTileFromBoard(&partner->GetObject(), 0);

    const std::vector<std::pair<int, int>> targets = GetCandyTileLocationsToReplace(board, tiles);
    // Fetched only to see whether it is empty; each target fetches its own function in the loop.
    const bool spawnNewTiles = static_cast<bool>(GetPowerupCreationFunction(board));
    const Style style = StyleFor(spawnNewTiles, fxPool);
    ShowSpawnFx(style.spawnPool, bombPosition, style.firstScale);
    float trailDelay = 0;
    float maxDelay = 0;
    co_await engine::WaitForSeconds{style.firstWait};

    const float gap = detail::BoardTiming().delayBetweenTrails;
    for (const auto& [x, y] : targets) {
        // Something else took the candy meanwhile.
        if (board.IsEmptyBlock(board.GetTile(x, y))) continue;
        const auto idx = static_cast<std::size_t>(board.GetTileIndex(x, y));
        // A cell without a stored position uses the origin, which makes its flight time 0. A
        // negative index becomes a huge unsigned value and ends up here too.
        const engine::Vector3 target = idx < board.tilePositions.size() ? board.tilePositions[idx] : origin;
        // Seconds of flight; the lower bound on the speed prevents a division by zero.
        const float t = Distance(origin, target) / std::max(style.trailSpeed, 0.001f);
        if (engine::SceneObject* trail = style.trailPool ? style.trailPool->GetObject() : nullptr) {
            trail->SetPosition(origin);
            // Copied so that the callback captures the pool and target by value: it runs after
            // this iteration, and possibly after the task, has ended.
            Core::ObjectPool* spawnPool = style.spawnPool;
            engine::Tweens::Move(*trail, target, t).SetDelay(trailDelay).SetOnComplete([spawnPool, target] {
                ShowSpawnFx(spawnPool, target, 1.0f);
                PlaySound("ColorBombSpawnRainbow", 0.85f);
            });
        }
        // The change is timed to the trail's landing. With a gap of 0.1, the third launched target
        // starts at 0.2; a flight of 0.5 s makes it change at 0.7.
        board.CreatePowerupWithFunction(x, y, GetPowerupCreationFunction(board), t + trailDelay);
        // The last trail launched need not land last, since an earlier one may fly farther, so the
        // maximum is kept.
        maxDelay = std::max(maxDelay, t + trailDelay);
        trailDelay += gap;
    }

    if (bombRef.Get()) bomb->StopExplosionFx(fxPool, trailDelay);
    // Waits for the latest landing, so that no target explodes before its trail arrives.
    board.ExplodeTilesAtLocations(targets, maxDelay, spawnNewTiles, 1.0f, static_cast<int>(targets.size()));
    PlaySoundDelayed("ColorBombEndExplosion", maxDelay, 1.0f);
    // Leaving, the bomb also stops counting as exploding.
    board.RemoveTileFromBoard(bombObject, maxDelay + softKillTime);
    ReturnComboObject(board);
    // Here the pointer only tells whether there was a swap; the piece itself has already been
    // returned.
    if (partner) board.ApplyGravity();
}

std::vector<std::pair<int, int>> ColorBombCombo::GetCandyTileLocationsToReplace(
    GameBoard& board, const std::vector<engine::SceneObject*>& tiles) {
    const CandyColor color = GetCandyColorToReplace(board);
    const int width = board.level ? board.level->width : 0;
    std::vector<std::pair<int, int>> locations;
    // Guards the division and remainder by width below.
    if (width <= 0) return locations;
    for (int i = static_cast<int>(tiles.size()) - 1; i >= 0; --i) {
        const engine::SceneObject* object = tiles[static_cast<std::size_t>(i)];
        const Candy* candy = object ? object->GetComponent<Candy>() : nullptr;
        // The grid is stored row by row: with width 9, index 23 is x = 5, y = 2. The order of this
        // list is also the order in which the trails start.
        if (candy && candy->color == color && !board.IndexContainsJelly(i))
            locations.emplace_back(i % width, i / width);
    }
    return locations;
}

void ColorBombCombo::ShowSpawnFx(Core::ObjectPool* pool, engine::Vector3 position, float scale) {
    PlaceEffect(pool, position, scale);
}

// ---- The variants ----------------------------------------------------------------------------

GameBoard::PowerupCreation ColorBombCombo::GetPowerupCreationFunction(GameBoard&) { return {}; }

CandyColor ColorBombCombo::GetCandyColorToReplace(GameBoard& board) { return board.GetDominantCandyColorOnGameBoard(); }

CandyColor ColorBombWithCandyCombo::GetCandyColorToReplace(GameBoard& board) {
    if (tileA && tileB) {
        // If tileA is no candy, tileB is tried; when neither is one, the dominant colour below is
        // used.
        Tile* piece = tileA->GetObject().GetComponent<Candy>() ? tileA : tileB;
        if (const auto* candy = piece->GetObject().GetComponent<Candy>()) return candy->color;
    }
    return board.GetDominantCandyColorOnGameBoard();
}

GameBoard::PowerupCreation ColorBombWithAirplaneCombo::GetPowerupCreationFunction(GameBoard& board) {
    // Captures the board and not the combo, whose object may be back in its pool when the function
    // runs.
    return [b = &board](int x, int y) { return b->CreateAirplaneTile(x, y); };
}

GameBoard::PowerupCreation ColorBombWithUniversalBombCombo::GetPowerupCreationFunction(GameBoard& board) {
    return [b = &board](int x, int y) { return b->CreateUniversalBombTile(x, y); };
}

GameBoard::PowerupCreation ColorBombWithUniversalRocketCombo::GetPowerupCreationFunction(GameBoard& board) {
    // The direction is fixed when the function is fetched, not when it runs, so calling one
    // returned function twice gives the same direction.
    if (engine::Random::Range(2) == 0)
        return [b = &board](int x, int y) { return b->CreateHorizontalUniversalRocketTile(x, y); };
    return [b = &board](int x, int y) { return b->CreateVerticalUniversalRocketTile(x, y); };
}

}  // namespace Cobbleton::Game::Common

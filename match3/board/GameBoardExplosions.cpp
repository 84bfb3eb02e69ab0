// The board's services for the rules that make and explode pieces outside a
// match: combos, boosters and the end-of-level award. Power-ups made here get
// the spawn effect; explosions go through the pieces' own procedure, except
// where the obstacle of a cell takes the hit.
#include <algorithm>
#include <array>

#include "engine/fx/ParticleSystem.h"
#include "engine/random/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Animator.h"
#include "match3/board/GameBoard.h"
#include "match3/board/detail/BoardTiming.h"
#include "match3/pieces/Tile.h"
#include "match3/pools/FxPool.h"
#include "match3/pools/ObjectPool.h"
#include "match3/pools/TilePool.h"

namespace Cobbleton::Game::Common {

namespace {

// Does nothing for a piece without an animator; the tile itself must not be null.
void SetAnimatorEnabled(GameBoard::TileObject tile, bool enabled) {
    if (auto* animator = tile->GetComponent<engine::ui::Animator>()) animator->SetEnabled(enabled);
}

}  // namespace

// ---- Power-ups -------------------------------------------------------------------------------

namespace {

// Turns a missing pool into a null object, so the creators below need no checks of their own.
GameBoard::TileObject TakeFrom(Core::ObjectPool* pool) { return pool ? pool->GetObject() : nullptr; }

}  // namespace

// Positioning comes first because the spawn effect is placed where the tile stands at that moment.
// A null piece, from a missing or failed pool, is passed on as null.
GameBoard::TileObject GameBoard::PlacePowerup(TileObject powerup, int x, int y) {
    if (!powerup) return nullptr;
    PositionTileAndSetItemCount(powerup, x, y);
    CreateSpawnEffect(powerup);
    return powerup;
}

GameBoard::TileObject GameBoard::CreateHorizontalUniversalRocketTile(int x, int y) {
    return PlacePowerup(
        TakeFrom(tilePool ? tilePool->GetUniversalRocketPool(UniversalRocketDirection::Horizontal) : nullptr), x, y);
}

GameBoard::TileObject GameBoard::CreateVerticalUniversalRocketTile(int x, int y) {
    return PlacePowerup(
        TakeFrom(tilePool ? tilePool->GetUniversalRocketPool(UniversalRocketDirection::Vertical) : nullptr), x, y);
}

GameBoard::TileObject GameBoard::CreateColorBomb(int x, int y) {
    return PlacePowerup(TakeFrom(tilePool ? tilePool->colorBombCandyPool.Get() : nullptr), x, y);
}

GameBoard::TileObject GameBoard::CreateUniversalBombTile(int x, int y) {
    return PlacePowerup(TakeFrom(tilePool ? tilePool->GetUniversalBombPool() : nullptr), x, y);
}

GameBoard::TileObject GameBoard::CreateAirplaneTile(int x, int y) {
    return PlacePowerup(TakeFrom(tilePool ? tilePool->GetAirplanePool() : nullptr), x, y);
}

// Makes a rocket that belongs to no cell. It does not go through PositionTileAndSetItemCount, so
// the board pointer is set by hand, and -1 for both coordinates replaces whatever cell the pooled
// piece had before.
GameBoard::TileObject GameBoard::PlaceRocketAt(UniversalRocketDirection direction, engine::Vector3 position) {
    TileObject rocket = TakeFrom(tilePool ? tilePool->GetUniversalRocketPool(direction) : nullptr);
    if (!rocket) return nullptr;
    if (auto* piece = rocket->GetComponent<Tile>()) {
        piece->board = this;
        piece->x = -1;
        piece->y = -1;
    }
    rocket->SetPosition(position);
    CreateSpawnEffect(rocket);
    return rocket;
}

GameBoard::TileObject GameBoard::CreateHorizontalRocketTileAtPosition(engine::Vector3 position) {
    return PlaceRocketAt(UniversalRocketDirection::Horizontal, position);
}

GameBoard::TileObject GameBoard::CreateVerticalRocketTileAtPosition(engine::Vector3 position) {
    return PlaceRocketAt(UniversalRocketDirection::Vertical, position);
}

// Grows the piece from nothing to a peak above which it does not go, then settles it at normal
// scale. With a peak of 1.2 the scale runs 0, 1.2, 1.
void GameBoard::CreateSpawnEffect(TileObject tile) {
    if (!tile) return;
    const VFXTimingManager& timing = detail::BoardTiming();
    if (engine::SceneObject* particles = TakeFrom(fxPool ? fxPool->spawnParticles.Get() : nullptr)) {
        particles->SetPosition(tile->Position());
        const float s = timing.spawnParticleScaleFactor;
        particles->GetTransform().localScale = {s, s, s};
        // As a child of the tile, the particles follow it if it moves during the effect.
        particles->SetParent(tile, true);
        // The loop already visits the nested systems, so each is played without its children;
        // otherwise the inner ones would be started more than once.
        for (auto* system : particles->GetComponentsInChildren<engine::fx::ParticleSystem>())
            system->Play(engine::fx::WithChildren::No);
    }
    // The animator is off while the tweens run, so that it cannot write to the scale they are
    // changing. It comes back on only when the second tween ends.
    SetAnimatorEnabled(tile, false);
    tile->GetTransform().localScale = {0, 0, 0};
    const float peak = timing.maxScaleExpandPowerup;
    const double shrink = timing.timeToShrinkToNormalScale;
    // The second tween starts from the first one's completion, long after this function has
    // returned, which is why the shrink time is captured by value.
    engine::Tweens::Scale(*tile, {peak, peak, peak}, timing.timeToExpandToMaxScale).SetOnComplete([tile, shrink] {
        engine::Tweens::Scale(*tile, engine::Vector3::One(), shrink).SetOnComplete([tile] {
            SetAnimatorEnabled(tile, true);
        });
    });
}

// ---- Explosions ------------------------------------------------------------------------------

void GameBoard::ExplodeTile(TileObject tile, bool didAnySpecialCandyExplode, bool async, bool explodingDueToMatch,
                            float dooberDelay, float sfxVolume, int numberOfTilesInExplosion) {
    if (!tile) return;
    // Looks for the object itself in the cells instead of trusting the piece's coordinates. A
    // rocket made by PlaceRocketAt is not found, so no obstacle can take its hit.
    const auto cell = std::find(tiles.begin(), tiles.end(), tile);
    // A piece that has left its cell is not covered by its old cell's obstacle.
    if (cell != tiles.end()) {
        const int idx = static_cast<int>(cell - tiles.begin());
        // A protecting obstacle absorbs the explosion: the piece does not explode here, and only a
        // cherry apple freed by the last layer goes off.
        if (ContainsObstacleThatProtectsUnderlyingItemFromExploding(idx)) {
            DestroyObstacleAndCollectAnyUnderlyingCherryApple(idx, numberOfTilesInExplosion);
            return;
        }
    }
    if (Tile* piece = tile->GetComponent<Tile>())
        piece->Explode(didAnySpecialCandyExplode, async, false, true, explodingDueToMatch, dooberDelay, sfxVolume,
                       numberOfTilesInExplosion);
}

void GameBoard::ExplodeTilesAtLocations(std::vector<std::pair<int, int>> tileLocations, float delay,
                                        bool spawnedNewTiles, float sfxVolume, int numberOfTilesInExplosion) {
    // The list is moved into the coroutine, which keeps its own copy across the waits, so the
    // caller's vector need not outlive the call.
    StartCoroutine(ExplodeTilesAtLocationsAsync(std::move(tileLocations), delay, spawnedNewTiles, sfxVolume,
                                                numberOfTilesInExplosion));
}

engine::Coroutine GameBoard::ExplodeTilesAtLocationsAsync(std::vector<std::pair<int, int>> tileLocations, float delay,
                                                          bool spawnedNewTiles, float sfxVolume,
                                                          int numberOfTilesInExplosion) {
    if (delay > 0) co_await engine::WaitForSeconds{delay};
    const VFXTimingManager& timing = detail::BoardTiming();
    // The settle time is added to the caller's delay: a delay of 0.5 and a settle time of 0.2
    // explode the tiles after 0.7 seconds.
    const float settle = spawnedNewTiles ? timing.delayBeforeExplodingGeneratedTiles : timing.delayBeforeExplodingTiles;
    if (settle > 0) co_await engine::WaitForSeconds{settle};
    // Cells are read only now, so whatever stands there after the waits explodes. Cells that have
    // become empty are skipped by the null check in ExplodeTile.
    for (const auto& [x, y] : tileLocations)
        ExplodeTile(GetTile(x, y), spawnedNewTiles, true, !spawnedNewTiles, 0, sfxVolume, numberOfTilesInExplosion);
}

void GameBoard::CreatePowerupWithFunction(int x, int y, PowerupCreation creation, float delay) {
    StartCoroutine(CreatePowerupWithFunctionAsync(x, y, std::move(creation), delay));
}

// Explodes what stands in the cell, then lets the given function put a power-up there. An empty
// function or a jelly on the cell ends it before the wait, with no explosion.
engine::Coroutine GameBoard::CreatePowerupWithFunctionAsync(int x, int y, PowerupCreation creation, float delay) {
    if (!creation) co_return;
    const int idx = GetTileIndex(x, y);
    if (IndexContainsJelly(idx)) co_return;
    if (delay > 0) co_await engine::WaitForSeconds{delay};
    // Looked up after the wait, because the obstacle may have changed or gone during it.
    const Obstacle* obstacle = GetObstacle(idx);
    // Stored as a plain flag before the explosion, which can clear the obstacle's entry and leave
    // the pointer unusable.
    const bool chained = obstacle && obstacle->obstacleType == ObstacleType::Chain;
    ExplodeTile(GetTile(x, y), true, true, false, 0, 1.0f, 1);
    // On a chained cell the explosion is spent on the chain, so the cell gets no power-up.
    if (chained) co_return;
    ReturnTileToPool(GetTile(x, y));
    creation(x, y);
}

void GameBoard::RemoveTileFromBoard(TileObject tile, float delay) {
    StartCoroutine(RemoveTileFromBoardAsync(tile, delay));
}

// The tile stays listed in tilesProcessingExplosionCoroutine through the delay and is taken off
// only once it has been returned.
engine::Coroutine GameBoard::RemoveTileFromBoardAsync(TileObject tile, float delay) {
    if (delay > 0) co_await engine::WaitForSeconds{delay};
    ReturnTileToPool(tile);
    tilesProcessingExplosionCoroutine.erase(tile);
}

// ---- Waves and colours -----------------------------------------------------------------------

std::vector<std::vector<GameBoard::TileObject>> GameBoard::GetTilesExplodingInRow(int x, int y) const {
    std::vector<std::vector<TileObject>> waves{{GetTile(x, y)}};
    const int width = level ? level->width : 0;
    for (int k = 1; x - k >= 0 || x + k < width; ++k) waves.push_back({GetTile(x - k, y), GetTile(x + k, y)});
    return waves;
}

std::vector<std::vector<GameBoard::TileObject>> GameBoard::GetTilesExplodingInColumn(int x, int y) const {
    std::vector<std::vector<TileObject>> waves{{GetTile(x, y)}};
    const int height = level ? level->height : 0;
    // Goes on until both ends are off the board, so the shorter side is padded while the longer
    // one finishes.
    for (int k = 1; y - k >= 0 || y + k < height; ++k) waves.push_back({GetTile(x, y - k), GetTile(x, y + k)});
    return waves;
}

CandyColor GameBoard::GetDominantCandyColorOnGameBoard() const {
    // One slot per colour, indexed by the enum value, so the colours must stay within 0 to 5.
    std::array<int, 6> counts{};
    for (TileObject object : tiles)
        if (const Candy* candy = object ? object->GetComponent<Candy>() : nullptr)
            ++counts[static_cast<std::size_t>(candy->color)];
    const int most = *std::max_element(counts.begin(), counts.end());
    std::vector<CandyColor> leading;
    // Every colour that reaches the maximum is kept. With no candy on the board the maximum is 0
    // and all six qualify, so the list is never empty and the random pick below has something to
    // choose from.
    for (std::size_t color = 0; color < counts.size(); ++color)
        if (counts[color] == most) leading.push_back(static_cast<CandyColor>(color));
    return leading[static_cast<std::size_t>(engine::Random::Range(static_cast<int>(leading.size())))];
}

}  // namespace Cobbleton::Game::Common

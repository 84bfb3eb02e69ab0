// The resolution pass: every match of a move or a cascade either merges into
// the power-up its shape and size earn, in one of its cells, or explodes its
// candies; then the board settles, and the settle looks for matches again.
#include <algorithm>
#include <vector>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Animator.h"
#include "match3/board/BackgroundTile.h"
#include "match3/board/GameBoard.h"
#include "match3/board/detail/BoardTiming.h"
#include "match3/matches/MatchPriority.h"
#include "match3/pieces/Tile.h"
#include "match3/sound/SoundManager.h"
#include "match3/ui/GameUi.h"

namespace Cobbleton::Game::Common {

namespace {

// No pass makes more power-ups than this; later matches explode instead.
constexpr int MaxPowerupsPerPass = 5;

using Creation = GameBoard::TileObject (GameBoard::*)(int, int);

// The power-up a match earns, by its shape and its size after merging; none
// for a line of three.
Creation PowerupFor(const Match& match, GameBoard::SwapDirection swapDirection) {
    const std::size_t size = match.tiles.size();
    switch (match.type) {
        case MatchType::Horizontal:
        case MatchType::Vertical:
            // The rocket follows the player's last swap, not the line.
            if (size == 4)
                return swapDirection == GameBoard::SwapDirection::Horizontal
                           ? &GameBoard::CreateHorizontalUniversalRocketTile
                           : &GameBoard::CreateVerticalUniversalRocketTile;
            return size >= 5 ? &GameBoard::CreateColorBomb : nullptr;
        case MatchType::TShaped:
        case MatchType::LShaped:
            return &GameBoard::CreateUniversalBombTile;
        case MatchType::FourSquare:
            return &GameBoard::CreateAirplaneTile;
    }
    return nullptr;
}

bool HoldsRocketOrBomb(const Match& match) {
    return std::any_of(match.tiles.begin(), match.tiles.end(), [](GameBoard::TileObject tile) {
        return tile && (tile->GetComponent<UniversalRocket>() || tile->GetComponent<UniversalBomb>());
    });
}

void PlaySound(const char* name, float volume) {
    if (auto* sounds = Core::SoundManager::instance()) sounds->PlaySound(name, false, volume);
}

void SetAnimatorEnabled(GameBoard::TileObject tile, bool enabled) {
    if (auto* animator = tile->GetComponent<engine::ui::Animator>()) animator->SetEnabled(enabled);
}

}  // namespace

engine::Coroutine GameBoard::HandleMatches(bool isPlayerMatch) {
    co_await ExplodeOrMergeMatches(MatchPriority::GetAllValidMatches(*this), isPlayerMatch);
}

engine::Coroutine GameBoard::ExplodeOrMergeMatches(std::vector<Match> matches, bool isPlayerMatch) {
    if (!matches.empty()) co_await engine::WaitForSeconds{detail::BoardTiming().delayBeforeCrush};
    int powerupsMade = 0;
    bool didAnySpecialCandyExplode = false;
    for (const Match& match : matches) {
        if (HoldsRocketOrBomb(match)) didAnySpecialCandyExplode = true;
        const Creation creation = !didAnySpecialCandyExplode && powerupsMade < MaxPowerupsPerPass
                                      ? PowerupFor(match, swapDirection)
                                      : nullptr;
        if (creation) {
            ++powerupsMade;
            const PowerupTarget target = GetTargetPositionToCreatePowerup(match);
            if (target.index < 0 || target.index >= static_cast<int>(tiles.size())) {
                // A match whose every tile an earlier merge of this pass took
                // (two squares of one 2x3 block) has nothing left to merge.
                if (!std::any_of(match.tiles.begin(), match.tiles.end(),
                                 [this](TileObject tile) { return FreeCellOf(tile) >= 0; }))
                    continue;
                engine::Log::Error("Error: illegal target position to create a powerup. ");
                continue;
            }
            MergeTiles(match.tiles, target.index, false);
            co_await engine::WaitForSeconds{detail::BoardTiming().delayAfterMergeAndScale};
            // The merged candy of the target cell goes now, while its own
            // merge animation still runs; the power-up takes the cell.
            ReturnTileToPool(tiles[static_cast<std::size_t>(target.index)]);
            (this->*creation)(target.x, target.y);
            co_await engine::WaitForSeconds{detail::BoardTiming().delayAfterPowerupCreation};
            continue;
        }
        if (match.tiles.empty()) continue;
        const int goalPieces = CountAdjacentSpecialTilesToReachGoal(match.tiles);
        const Tile* first = match.tiles.front() ? match.tiles.front()->GetComponent<Tile>() : nullptr;
        if (IsTileAnActiveLevelGoal(first))
            PlaySound("TileMatchGoal", 0.75f);
        else
            PlaySound("TileMatch", 0.85f);
        float dooberDelay = 0;
        for (TileObject tile : match.tiles) {
            ExplodeTile(tile, didAnySpecialCandyExplode, false, true, dooberDelay, 1.0f, goalPieces);
            dooberDelay += 0.1f;
        }
    }
    consecutiveCascades = isPlayerMatch ? 0 : consecutiveCascades + 1;
    lastOtherSelectedTile = nullptr;
    lastSelectedTile = nullptr;
    applyGravityCoroutine = StartCoroutine(ApplyGravityAsync());
    co_await applyGravityCoroutine;
}

GameBoard::PowerupTarget GameBoard::GetTargetPositionToCreatePowerup(const Match& match) {
    const int width = level ? level->width : 0;
    if (lastSelectedTile && match.Contains(lastSelectedTile))
        return {lastSelectedTileX, lastSelectedTileY, lastSelectedTileX + lastSelectedTileY * width};
    if (lastOtherSelectedTile && match.Contains(lastOtherSelectedTile))
        return {lastOtherSelectedTileX, lastOtherSelectedTileY,
                lastOtherSelectedTileX + lastOtherSelectedTileY * width};
    // Nobody dragged a piece of this match: one of its own cells, at random.
    // Matches of one pass may share tiles, and a tile an earlier match of the
    // pass merged away is no cell of this one any more; its cell holds that
    // match's power-up or soon an empty block.
    std::vector<int> cells;
    for (TileObject tile : match.tiles)
        if (const int cell = FreeCellOf(tile); cell >= 0) cells.push_back(cell);
    if (cells.empty() || width <= 0) return {-1, -1, -1};
    const int index = cells[static_cast<std::size_t>(engine::Random::Range(static_cast<int>(cells.size())))];
    return {index % width, index / width, index};
}

int GameBoard::FreeCellOf(TileObject tile) const {
    if (!tile || tilesProcessingMerge.contains(tile)) return -1;
    const auto cell = std::find(tiles.begin(), tiles.end(), tile);
    return cell == tiles.end() ? -1 : static_cast<int>(cell - tiles.begin());
}

void GameBoard::MergeTiles(const std::vector<TileObject>& mergedTiles, int mergedIndex,
                           bool didAnySpecialCandyExplode) {
    const int goalPieces = CountAdjacentSpecialTilesToReachGoal(mergedTiles);
    const engine::Vector3 target = mergedIndex >= 0 && mergedIndex < static_cast<int>(tilePositions.size())
                                       ? tilePositions[static_cast<std::size_t>(mergedIndex)]
                                       : engine::Vector3{};
    const VFXTimingManager& timing = detail::BoardTiming();
    float dooberDelay = 0;
    bool iconFlew = false;
    for (TileObject object : mergedTiles) {
        // A tile shared with an earlier match of the pass that is still
        // merging into that match's power-up is that match's, counted once.
        const int idx = FreeCellOf(object);
        if (idx < 0) continue;
        if (ContainsObstacleThatProtectsUnderlyingItemFromExploding(idx)) {
            DestroyObstacleAndCollectAnyUnderlyingCherryApple(idx, 1);
            continue;
        }
        Tile* piece = object->GetComponent<Tile>();
        if (piece && !currentlyAwarding && piece->ShouldDooberForGoal() && IsTileAnActiveLevelGoal(piece)) {
            SpawnDooberForTile(piece, dooberDelay);
            iconFlew = true;
        }
        tilesProcessingMerge.insert(object);
        SetAnimatorEnabled(object, false);
        const engine::Vector3 scale = object->GetTransform().localScale;
        engine::Tweens::Scale(*object, scale * timing.minScaleDuringMerge, timing.mergeDuration)
            .SetEase(timing.mergeEaseType);
        // NOTE: the tweens outlive the object's stay in the grid, and may end
        // after it went back to its pool (the target cell's candy does):
        // tweens run on inactive objects and always complete, which is what
        // empties tilesProcessingMerge again.
        engine::Ref<GameBoard> self(this);
        engine::Tweens::Move(*object, target, timing.mergeDuration)
            .SetEase(timing.mergeEaseType)
            .SetOnComplete([self, object, idx, mergedIndex, goalPieces, didAnySpecialCandyExplode] {
                GameBoard* board = self.Get();
                if (!board) return;
                const VFXTimingManager& after = detail::BoardTiming();
                engine::Tweens::Scale(*object, object->GetTransform().localScale * after.minScaleAfterMerge,
                                      after.timeToScaleDownAfterMerge)
                    .SetEase(after.mergeEaseType)
                    .SetOnComplete([self, object, idx, mergedIndex, goalPieces, didAnySpecialCandyExplode] {
                        if (GameBoard* b = self.Get())
                            b->FinishMerge(object, idx, mergedIndex, goalPieces, didAnySpecialCandyExplode);
                    });
            });
        if (idx < static_cast<int>(backgroundTiles.size()) && backgroundTiles[static_cast<std::size_t>(idx)])
            if (auto* background = backgroundTiles[static_cast<std::size_t>(idx)]->GetComponent<Core::BackgroundTile>())
                background->Blink();
        dooberDelay += 0.1f;
    }
    PlaySound("PowerupSpawn", 1.0f);
    if (!iconFlew && gameUi && gameState) gameUi->UpdateGoals(*gameState);
}

void GameBoard::FinishMerge(TileObject object, int idx, int mergedIndex, int goalPieces,
                            bool didAnySpecialCandyExplode) {
    object->GetTransform().localScale = engine::Vector3::One();
    SetAnimatorEnabled(object, true);
    if (Tile* piece = object->GetComponent<Tile>(); piece && gameState) piece->UpdateGameState(*gameState);
    const int width = level ? level->width : 1;
    DestroyObstacleAndCollectAnyUnderlyingCherryApple(idx, goalPieces);
    DestroyAdjacentJelliesOrCookies(idx % width, idx / width, goalPieces);
    DestroySpecialBlocks(object, didAnySpecialCandyExplode);
    ReturnTileToPool(object);
    if (idx != mergedIndex && idx < static_cast<int>(tiles.size()) &&
        !IsEmptyBlock(tiles[static_cast<std::size_t>(idx)]))
        CreateEmptyBlock(idx % width, idx / width);
    tilesProcessingMerge.erase(object);
}

}  // namespace Cobbleton::Game::Common

// The board's obstacle and blocker rules: what an obstacle lets its piece do,
// a hit on a cell's obstacle (with the cherry apple it frees), the jellies and
// cookies next to a match, fixed blocks next to an explosion, chocolate that
// spreads when left alone, and the count of goal pieces next to a group.
#include <algorithm>
#include <set>

#include "engine/tasks/Coroutine.h"
#include "match3/board/GameBoard.h"
#include "match3/board/GameBoardMatchLogic.h"
#include "match3/core/ListShuffle.h"
#include "match3/pieces/Tile.h"
#include "match3/pools/FxPool.h"
#include "match3/pools/TilePool.h"
#include "match3/sound/SoundManager.h"
#include "match3/ui/GameUi.h"

namespace Cobbleton::Game::Common {

namespace {

// Loudness for a single goal piece. Callers divide it by the size of the explosion, so with 5
// tiles each sound plays at 0.85 / 5 = 0.17.
constexpr float GoalPieceVolume = 0.85f;

void Play(const char* sound, float volume) {
    if (auto* sounds = Core::SoundManager::instance()) sounds->PlaySound(sound, false, volume);
}

// Null covers both an empty cell and an object without the wanted component, so callers test the
// piece once and skip the object check.
template <class T>
T* PieceOf(GameBoard::TileObject object) {
    return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

// ---- Queries ---------------------------------------------------------------------------------

Obstacle* GameBoard::GetObstacle(int idx) const {
    // Null stands for an index outside the list as well as for a cell with no obstacle. The
    // pointer is borrowed: it must not be used after the entry in obstacles is reset.
    if (idx < 0 || idx >= static_cast<int>(obstacles.size())) return nullptr;
    return obstacles[idx].get();
}

bool GameBoard::ContainsObstacleThatProtectsUnderlyingItemFromExploding(int idx) const {
    const Obstacle* obstacle = GetObstacle(idx);
    return obstacle && obstacle->ProtectsUnderlyingItemFromExploding();
}

bool GameBoard::ContainsObstacleThatPreventsUnderlyingItemFromFalling(int idx) const {
    const Obstacle* obstacle = GetObstacle(idx);
    return obstacle && obstacle->PreventsUnderlyingItemFromFalling();
}

bool GameBoard::ObstacleAtCoordsPreventsMatch(int cellX, int cellY) const {
    // The pair has to be checked before it is folded into one index, because GetObstacle only
    // compares that index with the list size and could not tell a bad column from some other cell.
    if (!IsValidTileCoordinates(cellX, cellY)) return false;
    const Obstacle* obstacle = GetObstacle(GetTileIndex(cellX, cellY));
    return obstacle && obstacle->PreventsUnderlyingElementFromBeingPartOfMatch();
}

bool GameBoard::IndexContainsJelly(int idx) const {
    const Obstacle* obstacle = GetObstacle(idx);
    return obstacle && obstacle->obstacleType == ObstacleType::Jelly;
}

// Piece and obstacle both have a veto; without an obstacle the piece decides alone.
bool GameBoard::IsSwappable(const Tile* tileComponent, const Obstacle* obstacle) {
    return tileComponent && tileComponent->PlayerSwappable() && (!obstacle || obstacle->IsInteractable());
}

// ---- Hits on obstacles -----------------------------------------------------------------------

void GameBoard::DestroyObstacleAndCollectAnyUnderlyingCherryApple(int idx, int numberOfTilesInExplosion) {
    Obstacle* obstacle = GetObstacle(idx);
    // An entry of type None is treated like an empty one, so a hit on it changes nothing.
    if (!obstacle || obstacle->obstacleType == ObstacleType::None) return;
    const ObstacleType type = obstacle->obstacleType;
    Core::ObjectPool* effects = fxPool ? fxPool->GetObstacleExplosion(type) : nullptr;
    // A cell with no recorded position gets its effect at the origin instead of reading past the
    // list.
    const engine::Vector3 position =
        idx < static_cast<int>(tilePositions.size()) ? tilePositions[idx] : engine::Vector3{};
    obstacle->Explode(effects ? effects->GetObject() : nullptr, position);
    // A count above zero after the hit means the obstacle still stands. It keeps its entry,
    // nothing is counted for the goals, and the piece below is not touched.
    if (obstacle->obstacleCount > 0) return;

    // The state is updated before the HUD is refreshed, since UpdateGoals draws from that state.
    gameState->UpdateCollectedObstacles(type);
    if (gameUi) gameUi->UpdateGoals(*gameState);
    // Only the visual waits for its animation. The coroutine holds its own reference to it, so the
    // entry below can be cleared at once and the cell is free while the animation still plays.
    StartCoroutine(ReturnPooledObjectAfterDelay(obstacle->instanceOfPrefab,
                                                obstacle->SecondsToWaitForAnimationToCompleteBeforeReturningToPool()));
    // NOTE: the entry goes before the cherry apple explodes, or the spent
    // jelly would still protect it.
    obstacles[idx].reset();

    TileObject object = idx < static_cast<int>(tiles.size()) ? tiles[idx] : nullptr;
    if (auto* apple = PieceOf<CherryApple>(object)) {
        // Decided before Explode runs, so that nothing the explosion changes in the piece or the
        // goal counts can alter the answer.
        const bool countsForGoal = IsTileAnActiveLevelGoal(apple) && apple->ShouldDooberForGoal() && !currentlyAwarding;
        apple->Explode(false, true, false, false, false, 0, 1.0f, 1);
        // The lower bound of 1 keeps a count of 0 from dividing by zero; a count of 1 or less
        // plays at the full 0.85.
        if (countsForGoal) Play("TileMatchGoal", GoalPieceVolume / std::max(1, numberOfTilesInExplosion));
    }
}

engine::Coroutine GameBoard::ReturnPooledObjectAfterDelay(engine::Ref<engine::SceneObject> pooledObject,
                                                          float seconds) {
    if (seconds > 0) co_await engine::WaitForSeconds{seconds};
    // The reference is resolved only after the wait, because the object may have been destroyed in
    // the meantime; in that case nothing is returned.
    if (engine::SceneObject* object = pooledObject.Get()) ReturnTileToPool(object);
}

// Visits the four cells that share a side with the given one, not the diagonals. The explosion
// size is passed along only to scale the goal sound.
void GameBoard::DestroyAdjacentJelliesOrCookies(int cellX, int cellY, int numberOfTilesInExplosion) {
    const std::pair<int, int> neighbours[] = {
        {cellX - 1, cellY}, {cellX + 1, cellY}, {cellX, cellY - 1}, {cellX, cellY + 1}};
    for (auto [nx, ny] : neighbours) {
        if (!IsValidTileCoordinates(nx, ny)) continue;
        const int idx = GetTileIndex(nx, ny);
        // Jelly is tested first and ends the visit to that cell, so a piece under jelly is reached
        // only through the obstacle's own routine. Without the continue, a cookie there could be
        // hit in the same pass.
        if (IndexContainsJelly(idx)) {
            DestroyObstacleAndCollectAnyUnderlyingCherryApple(idx, numberOfTilesInExplosion);
            continue;
        }
        if (auto* cookie = PieceOf<Cookie>(GetTile(nx, ny))) {
            const bool countsForGoal =
                IsTileAnActiveLevelGoal(cookie) && cookie->ShouldDooberForGoal() && !currentlyAwarding;
            cookie->Explode(false, true, false, false, false, 0, 1.0f, 1);
            if (countsForGoal) Play("TileMatchGoal", GoalPieceVolume / std::max(1, numberOfTilesInExplosion));
        }
    }
}

// ---- Fixed blocks ----------------------------------------------------------------------------

void GameBoard::DestroySpecialBlocks(TileObject tile, bool didAnySpecialCandyExplode) {
    // Power-up explosions hit blocks only directly.
    if (didAnySpecialCandyExplode) return;
    // The centre comes from the piece's own coordinates, so the neighbours are found even if the
    // piece no longer sits in its cell.
    const Tile* piece = PieceOf<Tile>(tile);
    if (!piece) return;
    const int px = piece->x;
    const int py = piece->y;
    for (auto [nx, ny] : {std::pair{px - 1, py}, std::pair{px + 1, py}, std::pair{px, py + 1}, std::pair{px, py - 1}})
        DestroySpecialBlocksInternal(GetTile(nx, ny));
    // A block that is itself exploding is counted and replaced by its own
    // explosion; taking it here as well would count it twice.
    if (!piece->InsideOwnExplosion()) DestroySpecialBlocksInternal(tile);
    // Runs after all five possible hits, so that blocks just replaced are no longer found by the
    // scan.
    CheckForRemainingChocolates();
}

void GameBoard::DestroySpecialBlocksInternal(TileObject tile) {
    auto* block = PieceOf<SpecialBlock>(tile);
    if (!block || !block->destructable) return;
    // Type and cell are copied now because the block goes back to its pool below and must not be
    // read after that.
    const SpecialBlockType type = block->type;
    const int bx = block->x;
    const int by = block->y;
    // Only a block that still occupies its cell is counted and replaced. One that has already left
    // it skips this part but still reaches the sound and the chocolate flag below.
    if (GetTile(bx, by) == tile) {
        gameState->AddSpecialBlock(type);
        if (Core::ObjectPool* effects = fxPool ? fxPool->GetSpecialBlockExplosion(type) : nullptr)
            if (engine::SceneObject* effect = effects->GetObject()) effect->SetPosition(tile->Position());
        // The effect has taken its position from the tile by now, so the tile can go. The empty
        // block comes after it, to fill the cell the tile gave up.
        ReturnTileToPool(tile);
        CreateEmptyBlock(bx, by);
    }
    if (type == SpecialBlockType::Chocolate) {
        // Makes ExpandChocolate skip its spread for as long as the flag stays set.
        explodedChocolate = true;
        Play("Chocolate", 1.0f);
    } else if (type == SpecialBlockType::Marshmallow) {
        Play("Marshmallow", 1.0f);
    }
}

// Scans the whole board and only ever raises the flag; finding chocolate does not lower it again.
void GameBoard::CheckForRemainingChocolates() {
    const bool any = std::any_of(tiles.begin(), tiles.end(), [](TileObject object) {
        const auto* block = PieceOf<SpecialBlock>(object);
        return block && block->type == SpecialBlockType::Chocolate;
    });
    if (!any) gameState->destroyedAllChocolates = true;
}

// ---- Chocolate -------------------------------------------------------------------------------

void GameBoard::ExpandChocolate() {
    if (explodedChocolate || !level) return;
    std::vector<TileObject> chocolates;
    for (TileObject object : tiles) {
        const auto* block = PieceOf<SpecialBlock>(object);
        if (block && block->type == SpecialBlockType::Chocolate) chocolates.push_back(object);
    }
    if (chocolates.empty()) return;
    Core::ListShuffle::Shuffle(chocolates);
    for (TileObject chocolate : chocolates) {
        // Needs no null check: the list holds only objects on which a SpecialBlock was found, and
        // that is a Tile.
        const Tile* piece = PieceOf<Tile>(chocolate);
        const int cx = piece->x;
        const int cy = piece->y;
        for (auto [nx, ny] :
             {std::pair{cx - 1, cy}, std::pair{cx + 1, cy}, std::pair{cx, cy + 1}, std::pair{cx, cy - 1}}) {
            TileObject neighbour = GetTile(nx, ny);
            // The null test must come first, as it keeps the level from being indexed with a
            // neighbour that lies off the board.
            if (!neighbour || dynamic_cast<const HoleTile*>(level->tiles[GetTileIndex(nx, ny)].get())) continue;
            // Chocolate replaces ordinary pieces only; another block, chocolate included, stays as
            // it is.
            if (PieceOf<SpecialBlock>(neighbour)) continue;
            CreateChocolate(nx, ny);
            ReturnTileToPool(neighbour);
            Play("ChocolateExpand", 1.0f);
            // The covered piece may have been part of a possible swap, so the list is rebuilt for
            // the changed board.
            possibleSwaps = GameBoardMatchLogic::DetectPossibleSwaps(*this);
            return;
        }
    }
}

GameBoard::TileObject GameBoard::CreateChocolate(int cellX, int cellY) {
    Core::ObjectPool* pool = tilePool ? tilePool->chocolatePool.Get() : nullptr;
    TileObject chocolate = pool ? pool->GetObject() : nullptr;
    if (chocolate) PositionTileAndSetItemCount(chocolate, cellX, cellY);
    return chocolate;
}

// ---- Goal pieces next to a group -------------------------------------------------------------

int GameBoard::CountAdjacentSpecialTilesToReachGoal(const std::vector<std::pair<int, int>>& tileTuples) const {
    std::set<std::pair<int, int>> counted;
    for (auto [gx, gy] : tileTuples) {
        for (auto cell : {std::pair{gx - 1, gy}, std::pair{gx + 1, gy}, std::pair{gx, gy - 1}, std::pair{gx, gy + 1}}) {
            if (!IsValidTileCoordinates(cell.first, cell.second) || counted.contains(cell)) continue;
            const int idx = GetTileIndex(cell.first, cell.second);
            const Obstacle* obstacle = GetObstacle(idx);
            const bool jelly = obstacle && obstacle->obstacleType == ObstacleType::Jelly;
            TileObject object = GetTile(cell.first, cell.second);
            const Tile* goalPiece = nullptr;
            // An apple counts only under the last layer of jelly, since a hit on a thicker one
            // does not free it. A cookie under jelly does not count, because the jelly takes the
            // hit, just as in DestroyAdjacentJelliesOrCookies.
            if (jelly && obstacle->obstacleCount == 1)
                goalPiece = PieceOf<CherryApple>(object);
            else if (!jelly)
                goalPiece = PieceOf<Cookie>(object);
            // Each piece is checked against the current goal state, and the count is not capped by
            // what the goal still needs: two cookies beside the group give 2 even if one would
            // finish it.
            if (goalPiece && IsTileAnActiveLevelGoal(goalPiece) && goalPiece->ShouldDooberForGoal() &&
                !currentlyAwarding)
                counted.insert(cell);
        }
    }
    return static_cast<int>(counted.size());
}

// Takes the cells from the pieces' own coordinates; null objects and objects without a Tile are
// dropped.
int GameBoard::CountAdjacentSpecialTilesToReachGoal(const std::vector<TileObject>& tileObjects) const {
    std::vector<std::pair<int, int>> cells;
    for (TileObject object : tileObjects)
        if (const Tile* piece = PieceOf<Tile>(object)) cells.emplace_back(piece->x, piece->y);
    return CountAdjacentSpecialTilesToReachGoal(cells);
}

}  // namespace Cobbleton::Game::Common

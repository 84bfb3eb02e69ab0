// The settle after pieces leave the board: pieces fall straight down across
// holes into empty cells, slide one cell diagonally where a cell cannot be
// reached from above, the columns refill from above the top row, and all of
// it repeats until nothing moves. Then the board looks for a cascade, and
// only a settle that finds none hands the board back to the player.
//
// The grid changes at once, before any piece is seen to move; the pieces
// catch up along their paths while the next rows and passes run.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/ui/Animator.h"
#include "match3/board/GameBoard.h"
#include "match3/board/GameBoardMatchLogic.h"
#include "match3/board/detail/BoardTiming.h"
#include "match3/matches/MatchPriority.h"
#include "match3/pieces/Tile.h"
#include "match3/pools/FxPool.h"
#include "match3/pools/ObjectPool.h"
#include "match3/scenes/GameScene.h"
#include "match3/sound/SoundManager.h"
#include "match3/ui/GameUi.h"

namespace Cobbleton::Game::Common {

namespace {

void PlaySound(const char* name, float volume) {
    if (auto* sounds = Core::SoundManager::instance()) sounds->PlaySound(name, false, volume);
}

bool IsFixedBlock(GameBoard::TileObject object) { return object && object->GetComponent<SpecialBlock>(); }

}  // namespace

// ---- The settle ------------------------------------------------------------------------------

void GameBoard::ApplyGravity() { applyGravityCoroutine = StartCoroutine(ApplyGravityAsync()); }

// Runs one settle: the wait for pieces still exploding or merging, the falls and refills, then the
// search for a cascade. Input is locked at the start and opened only at the end, so it stays
// locked through a whole chain of cascades.
engine::Coroutine GameBoard::ApplyGravityAsync() {
    StopHint();
    inputLocked = true;

    // A wait that is already over costs no frame, so a settle with nothing to
    // wait for drops its pieces in the frame that asked for it.
    if (!tilesProcessingExplosionCoroutine.empty())
        co_await engine::WaitUntil{[this] { return tilesProcessingExplosionCoroutine.empty(); }};
    if (!tilesProcessingMerge.empty()) co_await engine::WaitUntil{[this] { return tilesProcessingMerge.empty(); }};
    if (const float delay = detail::BoardTiming().delayBeforeApplyGravity; delay > 0)
        co_await engine::WaitForSeconds{delay};

    co_await ApplyGravityInternal();

    // Found again only now, because the falls have changed which pieces are neighbours and
    // HandleDrag checks its swaps against this list.
    possibleSwaps = GameBoardMatchLogic::DetectPossibleSwaps(*this);
    bool cascade = false;
    co_await ResolveCascadeMatches(&cascade);

    // After a cascade, the settle nested in it has already been through this block, and a second
    // run would call ExpandChocolate twice for one move. During an award, input stays locked and
    // no hint starts.
    if (!currentlyAwarding && !cascade) {
        StopHint();
        ExpandChocolate();
        explodedChocolate = false;
        inputLocked = false;
        regenerationsWithoutMove = 0;
        StartHint();
    }
    if (gameScene) gameScene->CheckEndGame();
}

// A cascade resolves as a pass nobody dragged, and that pass starts and
// awaits the next settle itself, so this returns only once the whole chain
// below it has settled.
engine::Coroutine GameBoard::ResolveCascadeMatches(bool* found) {
    std::vector<Match> matches = MatchPriority::GetAllValidMatches(*this);
    *found = !matches.empty();
    if (*found) co_await ExplodeOrMergeMatches(std::move(matches), false);
}

// A round lets the standing pieces fall and then refills the columns; the loop ends with the first
// round that does neither. Created pieces count as movement, so another sweep follows them.
engine::Coroutine GameBoard::ApplyGravityInternal() {
    if (!level) co_return;
    const VFXTimingManager& timing = detail::BoardTiming();
    bool anythingMoved = true;
    while (anythingMoved) {
        anythingMoved = false;

        collectablesToMeetGoal.clear();
        // Rows go from the bottom up, so a piece has left its cell before the one above looks for
        // a place. With pieces at rows 3 and 4 and row 5 empty, 4 goes to 5 and then 3 goes to 4.
        // Top down, the piece at 3 would pass over its neighbour and take row 5.
        for (int y = level->height - 1; y >= 0; --y) {
            bool rowMoved = false;
            for (int x = 0; x < level->width; ++x) {
                TileObject object = GetTile(x, y);
                if (!object || IsEmptyBlock(object) || IsFixedBlockOrStuck(x, y)) continue;
                Path path;
                FindPathForTile(x, y, path);
                if (MoveTileByPath(x, y, path)) rowMoved = true;
            }
            if (rowMoved) {
                anythingMoved = true;
                co_await engine::WaitForSeconds{timing.delayBetweenTileDrops};
            }
        }
        collectablesToMeetGoal.clear();

        // A pass brings at most one piece into a column, so height passes are enough even for a
        // column that is wholly empty. Passes that create nothing cost no wait.
        for (int pass = 0; pass < level->height; ++pass) {
            bool created = false;
            for (int x = 0; x < level->width; ++x)
                if (GenerateNewTileToFillEmptyCell(x)) created = true;
            if (created) {
                anythingMoved = true;
                co_await engine::WaitForSeconds{timing.delayBetweenNewlyGeneratedTile};
            }
        }
    }
}

// ---- Cells that hold pieces back -------------------------------------------------------------

bool GameBoard::IsFixedBlockOrStuck(int x, int y) const {
    return IsFixedBlock(GetTile(x, y)) || ContainsObstacleThatPreventsUnderlyingItemFromFalling(GetTileIndex(x, y));
}

// Looks at the whole column above the cell, so one fixed block or protecting obstacle at any
// height is enough. Row 0 has nothing above it and is never blocked.
bool GameBoard::IsTileBlocked(int x, int y) const {
    for (int above = y - 1; above >= 0; --above)
        if (IsFixedBlock(GetTile(x, above)) ||
            ContainsObstacleThatProtectsUnderlyingItemFromExploding(GetTileIndex(x, above)))
            return true;
    return false;
}

// True means nothing will drop into the cell from its own column. The nearest thing above decides:
// a loose piece gives false, a fixed block or an obstacle that holds its cell gives true, and so
// does reaching the top.
bool GameBoard::IsTileEmptyAbove(int x, int y) const {
    for (int above = y - 1; above >= 0; --above) {
        if (ContainsObstacleThatPreventsUnderlyingItemFromFalling(GetTileIndex(x, above))) return true;
        TileObject object = GetTile(x, above);
        if (!object || IsEmptyBlock(object)) continue;
        return IsFixedBlock(object);
    }
    return true;
}

// Counts only down to the first fixed block, since nothing from above gets past it. A column that
// reads empty, piece, empty, fixed, empty from the top gives 2.
int GameBoard::NumEmptiesInColumn(int x) const {
    if (!level) return 0;
    int empties = 0;
    for (int y = 0; y < level->height; ++y) {
        TileObject object = GetTile(x, y);
        if (IsFixedBlock(object)) break;
        if (IsEmptyBlock(object)) ++empties;
    }
    return empties;
}

// ---- Paths -----------------------------------------------------------------------------------

void GameBoard::FindPathForTile(int x, int y, Path& path) const {
    // Falls and slides alternate until neither adds a cell; each step goes down at least one row,
    // which ends the loop. A path that is not empty on entry must end at the start cell, because
    // the walk carries on from its last entry.
    Cell at{x, y};
    while (IsValidTileCoordinates(at.x, at.y)) {
        const bool fell = AddVerticalPathForTile(at.x, at.y, path);
        if (!path.empty()) at = path.back();
        const bool slid = AddDiagonalPathForTile(at.x, at.y, path);
        if (!path.empty()) at = path.back();
        if (!fell && !slid) break;
    }
}

// Adds each empty cell on the way, not just the lowest, so the fall is timed step by step. From
// row 2, with row 3 empty, row 4 a hole and row 5 empty, the path gets rows 3 and 5.
bool GameBoard::AddVerticalPathForTile(int x, int y, Path& path) const {
    bool landed = false;
    for (int below = y + 1; below < level->height; ++below) {
        if (IsFixedBlockOrStuck(x, below)) break;
        TileObject object = GetTile(x, below);
        const Collectable* leaving = object ? object->GetComponent<Collectable>() : nullptr;
        const bool empty =
            IsEmptyBlock(object) || (leaving && std::find(collectablesToMeetGoal.begin(), collectablesToMeetGoal.end(),
                                                          leaving) != collectablesToMeetGoal.end());
        if (!empty) continue;  // a hole or a piece is passed over
        path.push_back({x, below});
        landed = true;
    }
    return landed;
}

bool GameBoard::AddDiagonalPathForTile(int x, int y, Path& path) const {
    // The first side is drawn at random, so slides do not favour one side when both are open.
    const bool leftFirst = engine::Random::Value() > 0.5f;
    for (int side : {leftFirst ? -1 : 1, leftFirst ? 1 : -1}) {
        const Cell candidate{x + side, y + 1};
        if (!IsValidTileCoordinates(candidate.x, candidate.y) || !IsEmptyBlock(GetTile(candidate.x, candidate.y)))
            continue;
        // Both tests are needed. A cell with no block above it is left to falls and the refill,
        // and a blocked one may still be filled from its own column: with a fixed block at row 1
        // and a loose piece at row 3, an empty row 5 belongs to that piece.
        if (!IsTileBlocked(candidate.x, candidate.y) || !IsTileEmptyAbove(candidate.x, candidate.y)) continue;
        path.push_back(candidate);
        return true;
    }
    return false;
}

// ---- Refill ----------------------------------------------------------------------------------

bool GameBoard::GenerateNewTileToFillEmptyCell(int x) {
    if (!level || NumEmptiesInColumn(x) == 0) return false;
    int target = -1;
    // The lowest reachable empty cell is filled first, so later pieces come to rest above earlier
    // ones.
    for (int y = level->height - 1; y >= 0; --y)
        if (IsEmptyBlock(GetTile(x, y)) && !IsTileBlocked(x, y)) {
            target = y;
            break;
        }
    if (target < 0) return false;

    ReturnTileToPool(GetTile(x, target));
    TileObject piece = CreateTile(x, target, true);
    SetTile(piece, x, target);
    if (!piece) return false;
    const auto top = static_cast<std::size_t>(GetTileIndex(x, 0));
    if (top < tilePositions.size()) piece->SetPosition(tilePositions[top] + engine::Vector3{0, tileH, 0});

    Path path;
    // The piece already stands at its target in the grid, so the way down from the top is written
    // out here. For target 2 the path is rows 0, 1 and 2, and FindPathForTile adds further steps
    // from there.
    for (int y = 0; y <= target; ++y) path.push_back({x, y});
    FindPathForTile(x, target, path);
    MoveTileByPath(x, target, path);
    return true;
}

// ---- Moving a piece --------------------------------------------------------------------------

bool GameBoard::MoveTileByPath(int x, int y, const Path& path) {
    TileObject object = GetTile(x, y);
    if (!object) {
        engine::Log::Error("Failed to move tile at ({0}, {1}) since it's null.", x, y);
        return false;
    }
    Tile* piece = object->GetComponent<Tile>();
    const Cell target = path.empty() ? Cell{x, y} : path.back();
    auto* collectable = object->GetComponent<Collectable>();
    const bool leaving = collectable && AreCoordinatesAtBoardBottom(target.x, target.y);
    // A leaving collectable gives up its cell at once while its object is still on screen. Without
    // a path there is no tween to end, so its destruction is started here; otherwise the tween's
    // completion starts it.
    if (leaving) {
        CreateEmptyBlock(x, y);
        collectablesToMeetGoal.push_back(collectable);
        if (path.empty()) {
            StartCoroutine(DestroyCollectableAsync(object, detail::BoardTiming().delayIfDestroyingCollectable));
            return true;
        }
    } else if (path.empty()) {
        return false;
    }

    // A refilled piece that does not slide ends in the cell it was created in, so the grid is
    // already right and only the animation remains.
    if (!(target == Cell{x, y})) {
        if (piece) {
            // Set for a leaving collectable too, because the completion below reads these to tell
            // whether it landed at the bottom.
            piece->x = target.x;
            piece->y = target.y;
        }
        if (leaving) {
            // Both cells end up empty: the target keeps its own empty block.
        } else {
            ReturnTileToPool(GetTile(target.x, target.y));
            SetTile(object, target.x, target.y);
            CreateEmptyBlock(x, y);
        }
    }

    std::vector<engine::Vector3> points;
    std::vector<double> durations;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto index = static_cast<std::size_t>(GetTileIndex(path[i].x, path[i].y));
        points.push_back(index < tilePositions.size() ? tilePositions[index] : object->Position());
        durations.push_back(GetTimeNeededForDrop(static_cast<int>(i)));
    }
    // A later pass can send a piece on before its last fall has ended, and two tweens must not
    // move it at once.
    if (auto running = dropTweens.find(object); running != dropTweens.end()) engine::Tweens::Cancel(running->second);
    engine::Ref<engine::SceneObject> moved(object);
    engine::Ref<GameBoard> self(this);
    const engine::TweenHandle tween =
        engine::Tweens::MovePath(*object, std::move(points), std::move(durations)).SetOnComplete([self, moved] {
            GameBoard* board = self.Get();
            engine::SceneObject* landed = moved.Get();
            if (!board || !landed) return;
            board->dropTweens.erase(landed);
            if (!landed->ActiveSelf()) return;  // it left the board during its fall
            if (auto* animator = landed->GetComponent<engine::ui::Animator>()) animator->SetTrigger("DropNudging");
            PlaySound("TileFall", 0.05f);
            const Tile* tile = landed->GetComponent<Tile>();
            if (tile && landed->GetComponent<Collectable>() && board->AreCoordinatesAtBoardBottom(tile->x, tile->y))
                board->StartCoroutine(
                    board->DestroyCollectableAsync(moved, detail::BoardTiming().delayIfDestroyingCollectable));
        });
    dropTweens[object] = tween.Id();
    return true;
}

// Each step is faster than the last until the maximum is reached. With a distance of 1, an initial
// velocity of 2, an acceleration of 3 and a maximum of 7, steps 0, 1 and 2 take 1/2, 1/5 and 1/7.
float GameBoard::GetTimeNeededForDrop(int i) const {
    const VFXTimingManager& timing = detail::BoardTiming();
    return timing.unitDistanceForOneTile /
           std::min(timing.maximumVelocity, timing.initialVelocity + timing.acceleration * static_cast<float>(i));
}

// ---- Collectables at the bottom --------------------------------------------------------------

engine::Coroutine GameBoard::DestroyCollectableAsync(engine::Ref<engine::SceneObject> collectableTile, float delay) {
    co_await engine::WaitForSeconds{delay};
    engine::SceneObject* object = collectableTile.Get();
    if (!object || !object->ActiveSelf()) co_return;
    if (auto* collectable = object->GetComponent<Collectable>()) DestroyCollectable(collectable);
}

void GameBoard::DestroyCollectable(Collectable* collectableTile) {
    if (!collectableTile) return;
    // Only a collectable that still counts for a goal flies off as a doober, and not during an
    // award; otherwise it explodes on the spot. Both ways lead on to the count and the pool below.
    if (IsTileAnActiveLevelGoal(collectableTile) && collectableTile->ShouldDooberForGoal() && !currentlyAwarding) {
        SpawnDooberForTile(collectableTile, 0);
        PlaySound("CollectAnchor", 0.9f);
    } else {
        Core::ObjectPool* pool = fxPool ? fxPool->collectableExplosion.Get() : nullptr;
        if (engine::SceneObject* effect = pool ? pool->GetObject() : nullptr)
            effect->SetPosition(collectableTile->GetObject().Position());
        PlaySound("Collectable", 1.0f);
        collectableTile->Explode(false, true, false, true, false, 0, 1.0f, 1);
    }
    if (gameState) {
        gameState->AddCollectable(collectableTile->type);
        if (gameUi) gameUi->UpdateGoals(*gameState);
    }
    // Comes last, since the lines above still read the piece's position and type.
    ReturnTileToPool(&collectableTile->GetObject());
}

}  // namespace Cobbleton::Game::Common

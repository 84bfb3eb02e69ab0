// The level board: the grid of pieces, cell backgrounds and obstacles read
// from a level file, the cell queries every other board rule uses, the set-up
// of a level with its pools, positions, border and camera, and the level's
// limit of moves or seconds. Input, gravity, matching and goals are rules of
// their own that work on this grid.
//
// Cells are (x, y): x the column from 0 at the left, y the row from 0 at the
// top; every per-cell list has width x height entries at x + y x width.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tasks/Coroutine.h"
#include "engine/tween/Tweens.h"
#include "match3/board/GameState.h"
#include "match3/board/Obstacle.h"
#include "match3/combos/ComboDetector.h"
#include "match3/levels/GameConfiguration.h"
#include "match3/levels/Level.h"
#include "match3/matches/Match.h"
#include "match3/pools/EaseType.h"

namespace Cobbleton::Game::Scenes {
class GameScene;
}
namespace Cobbleton::Game::UI {
class BoosterBar;
class BuyBoosterButton;
}  // namespace Cobbleton::Game::UI
namespace Cobbleton::Core {
class ObjectPool;
}

namespace Cobbleton::Game::Common {

class Combo;
class ComboPool;
class DooberPool;
class FxPool;
class GameBoardBorder;
class GameUi;
class Collectable;
class Tile;
class TilePool;
enum class UniversalRocketDirection : int;

class GameBoard : public engine::Component {
public:
    struct Swap {
        engine::SceneObject* tileA = nullptr;
        engine::SceneObject* tileB = nullptr;
    };
    enum class SwapDirection : int { Horizontal = 0, Vertical };

    // NOTE: the grid holds plain pointers to pooled objects. Pools and their
    // instances live exactly as long as the level scene, like the board.
    using TileObject = engine::SceneObject*;

    std::vector<Tile*> collectablesToMeetGoal;
    std::vector<TileObject> suggestedMatch;
    bool isRegeneratingLevel = false;
    int dy[4] = {-1, 0, 1, 0};
    int dx[4] = {0, -1, 0, 1};
    int northIdx = 0;
    int westIdx = 1;
    int southIdx = 2;
    int eastIdx = 3;
    engine::Ref<Scenes::GameScene> gameScene;
    engine::Ref<GameUi> gameUi;
    engine::Ref<GameBoardBorder> gameBoardBorder;
    engine::Ref<UI::BoosterBar> boosterBar;
    engine::Ref<ComboPool> comboPool;
    engine::Ref<TilePool> tilePool;
    engine::Ref<FxPool> fxPool;
    engine::Ref<DooberPool> dooberPool;
    engine::Ref<engine::SceneObject> boardCenter;
    std::vector<std::string> gameSounds;  // clip names
    int loadedLevel = 0;
    std::unique_ptr<Level> level;
    std::unique_ptr<GameState> gameState;
    int currentLimit = 0;
    std::vector<TileObject> tiles;
    std::vector<TileObject> backgroundTiles;
    std::vector<std::unique_ptr<Obstacle>> obstacles;
    std::vector<engine::Vector3> tilePositions;
    bool drag = false;
    TileObject selectedTile = nullptr;
    std::vector<Swap> possibleSwaps;
    float tileW = 0;
    float tileH = 0;
    TileObject lastMouseButtonUpTile = nullptr;
    float timeOfLastMouseButtonUpTile = -1;
    TileObject lastSelectedTile = nullptr;
    int lastSelectedTileX = 0;
    int lastSelectedTileY = 0;
    CandyColor lastSelectedCandyColor = CandyColor::Blue;
    TileObject lastOtherSelectedTile = nullptr;
    int lastOtherSelectedTileX = 0;
    int lastOtherSelectedTileY = 0;
    CandyColor lastOtherSelectedCandyColor = CandyColor::Blue;
    bool madeMove = false;
    std::unique_ptr<GameConfiguration> gameConfig;
    engine::CoroutineHandle awardCoroutine;
    engine::CoroutineHandle suggestedMatchCoroutine;
    engine::CoroutineHandle countdownCoroutine;
    engine::CoroutineHandle applyGravityCoroutine;
    bool inputLocked = false;
    std::unordered_set<TileObject> tilesProcessingExplosionCoroutine;
    std::unordered_set<TileObject> tilesProcessingMerge;
    std::vector<CollectableType> eligibleCollectables;
    bool explodedChocolate = false;
    static constexpr float horizontalSpacing = 0;
    static constexpr float verticalSpacing = 0;
    SwapDirection swapDirection = SwapDirection::Horizontal;
    bool currentlySwapping = false;
    int consecutiveCascades = 0;
    std::vector<int> specialCandyAwardProbabilityEndpoints = {35, 70, 90, 100};

    // The camera shows this many cell widths whatever the level's width.
    static constexpr float VisibleCellWidths = 10;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Called by the level scene in this order when it starts.
    void LoadLevelData();
    void InitializeObjectPools();
    void SetupLevel();
    void StartGame();
    void EndGame();
    void Continue();

    // Cells.
    TileObject GetTile(int x, int y) const;
    void SetTile(TileObject tile, int x, int y);
    int GetTileIndex(int x, int y) const { return x + y * (level ? level->width : 0); }
    bool IsValidTileCoordinates(int x, int y) const;
    bool IsEmptyBlock(TileObject object) const;
    TileObject CreateEmptyBlock(int x, int y);
    void PositionTileAndSetItemCount(TileObject tile, int x, int y, bool useSpawnEffect = false);
    void ReturnTileToPool(TileObject tile);
    TileObject CreateTileFromLevel(const LevelTile* levelTile, int x, int y);
    TileObject CreateTile(int x, int y, bool runtime);
    CandyColor GetRandomCandyColorBasedOnWeights(const std::vector<CandyColor>& eligibleColors) const;
    int GetBottommostYCoordinateForColumn(int x) const;
    bool AreCoordinatesAtBoardBottom(int x, int y) const;

    // Explosions: the cell background's blink, and whether a piece still counts for a goal.
    void BlinkTile(TileObject blinkingTile);
    bool IsTileAnActiveLevelGoal(const Tile* tile) const;
    // Sends the piece's goal icon to the HUD (callers check that it counts).
    void SpawnDooberForTile(Tile* tile, float dooberDelay);

    // ---- Settling: pieces fall into empty cells, columns refill from above ------------------
    // A cell of a falling path.
    struct Cell {
        int x = 0;
        int y = 0;
        bool operator==(const Cell&) const = default;
    };
    using Path = std::vector<Cell>;

    // Starts a settle; every removal of pieces ends with one. Input stays
    // locked until a settle finds no new match, and each settle ends with the
    // scene's end check.
    void ApplyGravity();
    engine::Coroutine ApplyGravityAsync();
    // One drop pass and the refill passes, again until nothing moves.
    engine::Coroutine ApplyGravityInternal();
    int NumEmptiesInColumn(int x) const;
    bool GenerateNewTileToFillEmptyCell(int x);
    void FindPathForTile(int x, int y, Path& path) const;
    bool AddVerticalPathForTile(int x, int y, Path& path) const;
    bool AddDiagonalPathForTile(int x, int y, Path& path) const;
    // Updates the grid at once and animates the piece along its path.
    bool MoveTileByPath(int x, int y, const Path& path);
    float GetTimeNeededForDrop(int i) const;
    // Whether a fixed block, or a chain or jelly, stands anywhere above the cell.
    bool IsTileBlocked(int x, int y) const;
    // Whether no piece above the cell could fall into it.
    bool IsTileEmptyAbove(int x, int y) const;

    // A collectable that reached the bottom of its column is collected.
    engine::Coroutine DestroyCollectableAsync(engine::Ref<engine::SceneObject> collectableTile, float delay);
    void DestroyCollectable(Collectable* collectableTile);

    // Obstacles: queries by cell index (false where the cell has none).
    bool ContainsObstacleThatProtectsUnderlyingItemFromExploding(int idx) const;
    bool ContainsObstacleThatPreventsUnderlyingItemFromFalling(int idx) const;
    bool ObstacleAtCoordsPreventsMatch(int x, int y) const;
    bool IndexContainsJelly(int idx) const;
    static bool IsSwappable(const Tile* tileComponent, const Obstacle* obstacle);
    Obstacle* GetObstacle(int idx) const;

    // Obstacles and blocks: damage.
    void DestroyObstacleAndCollectAnyUnderlyingCherryApple(int idx, int numberOfTilesInExplosion);
    engine::Coroutine ReturnPooledObjectAfterDelay(engine::Ref<engine::SceneObject> pooledObject, float seconds);
    void DestroyAdjacentJelliesOrCookies(int x, int y, int numberOfTilesInExplosion);
    void DestroySpecialBlocks(TileObject tile, bool didAnySpecialCandyExplode);
    void DestroySpecialBlocksInternal(TileObject tile);
    // Sets the game state's flag once no chocolate block is left in the grid.
    void CheckForRemainingChocolates();
    void ExpandChocolate();
    TileObject CreateChocolate(int x, int y);
    int CountAdjacentSpecialTilesToReachGoal(const std::vector<std::pair<int, int>>& tileTuples) const;
    int CountAdjacentSpecialTilesToReachGoal(const std::vector<TileObject>& tileObjects) const;

    // ---- Resolution of matches -------------------------------------------------------------
    // Where a match's power-up goes: the cell and its index in the grid (-1 when none).
    struct PowerupTarget {
        int x = 0;
        int y = 0;
        int index = -1;
    };
    // Makes a power-up in a cell and answers its object.
    using PowerupCreation = std::function<TileObject(int x, int y)>;

    // The valid matches of the board, resolved; then the board settles.
    engine::Coroutine HandleMatches(bool isPlayerMatch);
    // Each match in order merges into the power-up it earns or explodes its
    // candies; then the settle starts and is waited for.
    engine::Coroutine ExplodeOrMergeMatches(std::vector<Match> matches, bool isPlayerMatch);
    PowerupTarget GetTargetPositionToCreatePowerup(const Match& match);
    // The match's pieces fly into the cell mergedIndex and go; each is counted
    // and leaves an empty block when its animation ends.
    void MergeTiles(const std::vector<TileObject>& mergedTiles, int mergedIndex, bool didAnySpecialCandyExplode);

    // ---- Power-ups made in a cell, or at a free position (x and y -1) ----------------------
    TileObject CreateHorizontalUniversalRocketTile(int x, int y);
    TileObject CreateVerticalUniversalRocketTile(int x, int y);
    TileObject CreateColorBomb(int x, int y);
    TileObject CreateUniversalBombTile(int x, int y);
    TileObject CreateAirplaneTile(int x, int y);
    TileObject CreateHorizontalRocketTileAtPosition(engine::Vector3 position);
    TileObject CreateVerticalRocketTileAtPosition(engine::Vector3 position);
    // The power-up's appearance: particles, then a swell to full size.
    void CreateSpawnEffect(TileObject tile);

    // ---- Explosions other rules ask for ----------------------------------------------------
    // One piece, unless the obstacle of its cell takes the hit for it.
    void ExplodeTile(TileObject tile, bool didAnySpecialCandyExplode, bool async, bool explodingDueToMatch,
                     float dooberDelay, float sfxVolume, int numberOfTilesInExplosion);
    void ExplodeTilesAtLocations(std::vector<std::pair<int, int>> tileLocations, float delay, bool spawnedNewTiles,
                                 float sfxVolume, int numberOfTilesInExplosion);
    engine::Coroutine ExplodeTilesAtLocationsAsync(std::vector<std::pair<int, int>> tileLocations, float delay,
                                                   bool spawnedNewTiles, float sfxVolume, int numberOfTilesInExplosion);
    // Replaces the piece of (x, y) by the power-up `creation` makes, after
    // `delay`; a jelly keeps the cell as it is and a chain only takes the hit.
    void CreatePowerupWithFunction(int x, int y, PowerupCreation creation, float delay);
    engine::Coroutine CreatePowerupWithFunctionAsync(int x, int y, PowerupCreation creation, float delay);
    void RemoveTileFromBoard(TileObject tile, float delay);
    engine::Coroutine RemoveTileFromBoardAsync(TileObject tile, float delay);
    // Waves outwards from (x, y): the cell itself, then the two cells k away
    // on either side, k = 1, 2, ...; cells off the board are none.
    std::vector<std::vector<TileObject>> GetTilesExplodingInRow(int x, int y) const;
    std::vector<std::vector<TileObject>> GetTilesExplodingInColumn(int x, int y) const;
    // The colour with the most candies; ties are drawn at random.
    CandyColor GetDominantCandyColorOnGameBoard() const;

    // ---- Move hint and board regeneration ---------------------------------------------------
    // What a candidate move would make, best last; the rank orders them.
    enum class SuggestedMatchType : int {
        NoMatch = 0,
        PowerUp,
        SingleLine3NotGoalColor,
        SingleLine3GoalColor,
        PowerUpCombo,
        SingleLine4,
        FourSquare,
        FourSquareAndOne,
        LShape,
        TShape,
        LT6,
        SingleLine5,
    };
    // -1 for NoMatch; 0 (a power-up to use) to 8 (a line of five).
    static int SuggestedMatchRank(SuggestedMatchType type);
    // A move the hint may show: its kind and the pieces to highlight, the moving one first.
    struct SuggestedMatchCandidate {
        SuggestedMatchType type = SuggestedMatchType::NoMatch;
        std::vector<Tile*> tiles;
    };

    // The hint task: once no level tutorial step is showing and the board has
    // been still for a second, highlight a best move.
    engine::Coroutine HighlightRandomMatchAsync();
    // Clears the old highlight and shows one of the best moves, or regenerates
    // a board without any move.
    void HighlightRandomMatch();
    // Every input calls this: the highlighted pieces go back to rest.
    void ClearSuggestedMatch();
    // Every candidate of the best rank found on the board, in the order of the
    // search; empty when the board has no move of any kind.
    std::vector<SuggestedMatchCandidate> FindBestSuggestedMatches() const;
    // Replaces every ordinary candy by a new one under the regeneration popup.
    engine::Coroutine RegenerateLevel();
    // Stops the hint task and clears the highlight: a move, a settle or booster mode.
    void StopHint();
    // How many regenerations in a row may leave the board without a move
    // before the board stops trying (see RegenerateLevel).
    static constexpr int MaxRegenerationsWithoutMove = 5;
    int RegenerationsWithoutMove() const { return regenerationsWithoutMove; }

    // ---- Combos of two power-ups -----------------------------------------------------------
    // Made with the board. The input asks it whether a dragged pair is a
    // combo: GetComboObject(comboPool.Get(), dragged, droppedOn).
    ComboDetector comboDetector;
    // Starts the combo's resolution as a task of the board, once the dragged
    // piece has arrived. The board hosts it because the combo's own object
    // goes back to its pool before the explosions it started have ended.
    engine::CoroutineHandle StartCombo(Combo& combo);
    // The same for the combo component of a pooled combo object; none without one.
    engine::CoroutineHandle StartCombo(engine::SceneObject* comboObject);

    // ---- The player's pointer: swaps, double taps and boosters -----------------------------
    // The level scene calls one of the three once per frame while the level plays.
    void HandleInput();
    void HandleBoosterInput(UI::BuyBoosterButton* button);
    void HandleSwitchBoosterInput(UI::BuyBoosterButton* button);
    void OnBoosterModeEnabled();
    void OnBoosterModeDisabled() {}
    // The piece under the pointer: among the colliders there, the last one
    // reported whose object is tagged "Tile" (the piece enabled last), unless
    // the level tutorial refuses it.
    TileObject GetTileObjectHitByRaycast() const;
    void ConsumeBooster(UI::BuyBoosterButton* button);
    void EndCurrentTutorialStepIfExists();
    // A detonation of a power-up by two releases on it within two seconds of game time.
    void HandlePowerUpDoubleTap();
    // A moves to B's position and B to A's; `onComplete` runs when A arrives.
    void CreateSwapTweenMovement(TileObject tileA, TileObject tileB, float swapDuration, EaseType swapEaseType,
                                 std::function<void()> onComplete);
    void CreateSwapParticles(engine::Vector3 fromPosition, engine::Vector3 toPosition);
    void CreateSwapBrightenEffect(TileObject tileA, TileObject tileB, float swapDuration);

    // The limit.
    void PerformMove();
    void UpdateLimitText();
    bool CurrentlyAwarding() const { return currentlyAwarding; }

    // ---- Level end: the moves left become power-ups that go off before the win popup --------
    void AwardSpecialCandies();
    engine::Coroutine AwardSpecialCandiesAsync();
    // Draws a power-up kind by the board's own probability endpoints (the
    // argument is not read) and makes it in the cell.
    PowerupCreation GetAwardedSpecialCandyCreationFunction(const std::vector<int>& probabilityEndpoints);
    // A candy that is not a power-up.
    static bool IsNormalCandy(const engine::SceneObject* tile);
    static bool IsSpecialCandy(const engine::SceneObject* tile);
    // A release of the pointer while the tap-to-skip text shows: the award
    // and its settle stop and the win popup opens at once.
    void SkipAward();

private:
    bool currentlyAwarding = false;

    engine::Coroutine Countdown();
    void StartHint();
    void StartCountdown();
    // Takes an object from `pool` and makes it the piece of (x, y); null without a pool.
    TileObject TakePiece(Core::ObjectPool* pool, int x, int y, int itemCount);
    // A power-up taken from its pool put into (x, y), with the spawn effect; null without one.
    TileObject PlacePowerup(TileObject powerup, int x, int y);
    TileObject PlaceRocketAt(UniversalRocketDirection direction, engine::Vector3 position);
    // The end of one piece's merge animation: it counts, damages around its
    // cell, goes back to its pool and leaves an empty block.
    void FinishMerge(TileObject object, int idx, int mergedIndex, int goalPieces, bool didAnySpecialCandyExplode);
    // The tile's cell while it is still in it and not already merging into an
    // earlier match's power-up; -1 otherwise.
    int FreeCellOf(TileObject tile) const;
    void PlaceObstacles();
    void FitCamera();
    // Looks for the matches a settle left and resolves them as a cascade;
    // `found` tells whether there were any.
    engine::Coroutine ResolveCascadeMatches(bool* found);
    bool IsFixedBlockOrStuck(int x, int y) const;

    // Input: the drag onto a neighbour, and its three outcomes.
    void HandleDrag();
    void ComboSwap(TileObject selected, TileObject other, engine::SceneObject* comboObject, float duration,
                   EaseType ease);
    void ValidSwap(TileObject selected, TileObject other, float duration, EaseType ease);
    void RefusedSwap(TileObject selected, TileObject other, float duration, EaseType ease);
    // Both pieces change cells in the grid, and the last-swap fields remember them.
    void ExchangeInGrid(TileObject selected, int selectedIdx, TileObject other, int otherIdx);
    // True while the Switch booster's two pieces are still moving.
    bool switchSwapping = false;
    // The running drop animation of each piece, so that a second fall replaces the first.
    std::unordered_map<TileObject, engine::TweenId> dropTweens;

    // ---- The hint's search (GameBoardHint.cpp) ----------------------------------------------
    static int RotateLeft(int d) { return (d + 1) % 4; }
    static int RotateRight(int d) { return (d + 3) % 4; }
    static int OppositeDirection(int d) { return (d + 2) % 4; }
    // The colours of the candy goals still open.
    std::vector<CandyColor> OpenGoalColors() const;
    // Up to two candies of `color` from (x, y) on in direction `dir`, nearest first.
    std::vector<Tile*> GetConsecutiveTilesInDirectionMatchingColor(int x, int y, int dir, CandyColor color) const;
    // What the candy of (x, y) makes when it moves one cell in `forwardDirection`.
    SuggestedMatchCandidate GetMatchAndTilesIfMovingCandyInDirection(int x, int y, int forwardDirection,
                                                                     const std::vector<CandyColor>& goalColors) const;
    SuggestedMatchCandidate GetMatchGivenLeftRightForward(Tile* origin, const std::vector<Tile*>& left,
                                                          const std::vector<Tile*>& right,
                                                          const std::vector<Tile*>& forward,
                                                          const std::vector<Tile*>& adjacentLeftForward,
                                                          const std::vector<Tile*>& adjacentRightForward,
                                                          const std::vector<CandyColor>& goalColors) const;
    static std::vector<Tile*> GetSurroundingFourSquareTilesIfAny(const std::vector<Tile*>& left,
                                                                 const std::vector<Tile*>& right,
                                                                 const std::vector<Tile*>& forward,
                                                                 const std::vector<Tile*>& adjacentLeftForward,
                                                                 const std::vector<Tile*>& adjacentRightForward);
    // Regenerations since the hint last found a move or the board last settled.
    int regenerationsWithoutMove = 0;
};

}  // namespace Cobbleton::Game::Common

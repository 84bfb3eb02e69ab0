/*
 * Loads a level, builds its board from pooled objects and keeps the move or time limit while it is
 * played. LoadLevelData comes first, then InitializeObjectPools, SetupLevel and StartGame; without
 * a level the later steps do no work. The lists of pieces, positions, backgrounds and obstacles
 * are filled row by row with one entry per cell, so one index from GetTileIndex serves them and
 * the level's own cells. Pieces are borrowed: they return through ReturnTileToPool or when
 * SetupLevel resets the pools.
 */
#include "match3/board/GameBoard.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/types/TypeRegistry.h"
#include "match3/analytics/EventLogger.h"
#include "match3/board/BackgroundTile.h"
#include "match3/board/GameBoardBorder.h"
#include "match3/board/GameBoardMatchLogic.h"
#include "match3/currency/PuzzleMatchManager.h"
#include "match3/levels/FileUtils.h"
#include "match3/pieces/Tile.h"
#include "match3/pools/ComboPool.h"
#include "match3/pools/DooberPool.h"
#include "match3/pools/FxPool.h"
#include "match3/pools/TilePool.h"
#include "match3/scenes/GameScene.h"
#include "match3/sound/SoundManager.h"
#include "match3/tutorial/TutorialManager.h"
#include "match3/ui/BoosterBar.h"
#include "match3/ui/GameUi.h"

namespace Cobbleton::Game::Common {

using Core::ObjectPool;
using Logging = EventLogger::Match3LoggingEvent;

namespace {

// The rendered size of a piece's sprite in world units.
engine::Vector2 RenderedSize(const engine::SceneObject& object) {
    const auto* renderer = object.GetComponent<engine::render::SpriteRenderer>();
    const auto* sprite = renderer ? renderer->CurrentSprite() : nullptr;
    // An object with no sprite measures zero, which leaves the largest size found by SetupLevel
    // unchanged. Otherwise 128 pixels at 100 per unit and scale 0.5 give 0.64; the scale's sign is
    // dropped so that a mirrored piece keeps a positive size.
    if (!sprite || sprite->pixelsPerUnit <= 0) return {0, 0};
    const engine::Vector3 scale = object.LossyScale();
    return {sprite->region.w / sprite->pixelsPerUnit * std::abs(scale.x),
            sprite->region.h / sprite->pixelsPerUnit * std::abs(scale.y)};
}

// Skips null and pools already listed, so a level with ten cells of one block type still
// initializes that pool once. Order of first mention is kept.
void AddUnique(std::vector<ObjectPool*>& pools, ObjectPool* pool) {
    if (pool && std::find(pools.begin(), pools.end(), pool) == pools.end()) pools.push_back(pool);
}

// Gives null for a type without a class. PlaceObstacles filters with IsHandledObstacle first and
// relies on getting an object for each type that passes.
std::unique_ptr<Obstacle> MakeObstacle(ObstacleType type, int count, engine::SceneObject* instance, int x, int y) {
    switch (type) {
        case ObstacleType::Honey:
            return std::make_unique<Honey>(count, instance, x, y);
        case ObstacleType::Ice:
            return std::make_unique<Ice>(count, instance, x, y);
        case ObstacleType::Syrup:
            return std::make_unique<Syrup>(count, instance, x, y);
        case ObstacleType::Chain:
            return std::make_unique<Chain>(count, instance, x, y);
        case ObstacleType::Jelly:
            return std::make_unique<Jelly>(count, instance, x, y);
        default:
            return nullptr;
    }
}

// This is a range test, so it depends on the order of the enum: a type added between Honey and
// Jelly counts as handled and then needs its own case in MakeObstacle.
bool IsHandledObstacle(ObstacleType type) { return type >= ObstacleType::Honey && type <= ObstacleType::Jelly; }

}  // namespace

// ---- Life ------------------------------------------------------------------------------------

void GameBoard::Awake() { gameState = std::make_unique<GameState>(); }

void GameBoard::Start() {
    if (auto* sounds = Core::SoundManager::instance()) sounds->AddSounds(gameSounds);
}

// Undoes the registration made in Start, so the sound manager does not keep this board's sounds
// after the board is gone.
void GameBoard::OnDestroy() {
    if (auto* sounds = Core::SoundManager::instance()) sounds->RemoveSounds(gameSounds);
}

// ---- Loading ---------------------------------------------------------------------------------

void GameBoard::LoadLevelData() {
    const int selected = PuzzleMatchManager::instance() ? PuzzleMatchManager::instance()->lastSelectedLevel : 0;
    const Core::PuzzleJsonReader reader;
    // A file that cannot be read leaves no level: the level does not start.
    try {
        // Both files are read into locals before either member changes. If the second read throws,
        // the new configuration is not paired with a level from an earlier load.
        auto config = Core::FileUtils::LoadJsonFile<GameConfiguration>(reader, "game_configuration");
        auto file = Core::FileUtils::LoadJsonFile<Level>(reader, Core::FileUtils::LevelPath(selected));
        gameConfig = std::move(config);
        level = std::move(file);
    } catch (const Core::JsonFileError& error) {
        engine::Log::Error("Cannot start level {0}: {1}", selected, error.what());
        return;
    }
    madeMove = false;
    loadedLevel = selected;
}

void GameBoard::InitializeObjectPools() {
    if (!level) {
        engine::Log::Error("Level data has to be loaded before initializing the object pools.");
        return;
    }
    TilePool* pieces = tilePool.Get();
    FxPool* effects = fxPool.Get();
    if (!pieces || !effects) {
        engine::Log::Error("{0} needs its tile and effect pools to set up a level", ToString());
        return;
    }
    // Pools are gathered first and initialized at the end, so several cells, colours or fixed
    // entries may name the same pool without initializing it twice.
    std::vector<ObjectPool*> piecePools;
    std::vector<ObjectPool*> effectPools;
    // These are gathered whatever the level contains, because rockets, bombs and empty blocks can
    // appear during play without standing in the level's cells.
    for (ObjectPool* pool :
         {pieces->GetEmptyTilePool(), pieces->lightBgTilePool.Get(), pieces->darkBgTilePool.Get(),
          pieces->GetUniversalRocketPool(UniversalRocketDirection::Horizontal),
          pieces->GetUniversalRocketPool(UniversalRocketDirection::Vertical), pieces->GetUniversalBombPool(),
          pieces->GetAirplanePool(), pieces->colorBombCandyPool.Get()})
        AddUnique(piecePools, pool);
    for (ObjectPool* pool :
         {effects->spawnParticles.Get(), effects->swapParticles.Get(), effects->complimentTextPool.Get(),
          effects->GetUniversalRocketExplosionPool(UniversalRocketDirection::Horizontal),
          effects->GetUniversalRocketExplosionPool(UniversalRocketDirection::Vertical),
          effects->universalBombExplosion.Get(), effects->lensDistortionPool.Get(), effects->colorBombExplosion.Get(),
          effects->rainbowTrailPool.Get(), effects->electricTrailPool.Get(), effects->rainbowSpawnPool.Get(),
          effects->electricSpawnPool.Get(), effects->twoUniversalBombExplosionPool.Get(),
          effects->rocketBombLightningStrikePool.Get(), effects->rocketFirecrackerExplosionPool.Get()})
        AddUnique(effectPools, pool);
    // Random candies are drawn from these colours only, so each one needs its candy pool and
    // explosion pool ready.
    for (const auto& [color, weight] : level->availableColorWeights) {
        AddUnique(piecePools, pieces->GetCandyPool(color));
        AddUnique(effectPools, effects->GetCandyExplosionPool(color));
    }
    for (const auto& cell : level->tiles) {
        if (!cell) continue;
        if (const auto* block = dynamic_cast<const SpecialBlockTile*>(cell.get())) {
            AddUnique(piecePools, pieces->GetSpecialBlockPool(block->type));
            AddUnique(effectPools, effects->GetSpecialBlockExplosion(block->type));
        } else if (const auto* collectable = dynamic_cast<const CollectableTile*>(cell.get())) {
            AddUnique(piecePools, pieces->GetCollectablePool(collectable->type));
            AddUnique(effectPools, effects->collectableExplosion.Get());
        } else if (dynamic_cast<const CherryAppleTile*>(cell.get())) {
            AddUnique(piecePools, pieces->GetCherryApplePool());
        } else if (dynamic_cast<const CookieTile*>(cell.get())) {
            AddUnique(piecePools, pieces->GetCookiePool());
            AddUnique(effectPools, effects->GetCookieFxPool());
        } else if (IsHandledObstacle(cell->obstacleType)) {
            AddUnique(piecePools, pieces->GetObstaclePool(cell->obstacleType));
            // A chain brings only its piece pool; no effect pool is requested for it.
            if (cell->obstacleType != ObstacleType::Chain)
                AddUnique(effectPools, effects->GetObstacleFxPool(cell->obstacleType));
        }
    }
    for (ObjectPool* pool : piecePools) pool->Initialize();
    for (ObjectPool* pool : effectPools) pool->Initialize();
    // Doober pools are not chosen by level content: each pool found under the holder is
    // initialized.
    if (DooberPool* doobers = dooberPool.Get())
        for (ObjectPool* pool : PoolsUnder(*doobers)) pool->Initialize();
}

// ---- Set-up ----------------------------------------------------------------------------------

void GameBoard::SetupLevel() {
    if (!level) {
        engine::Log::Error("Level data has to be loaded before setting up the level.");
        return;
    }
    const int width = level->width;
    const int height = level->height;
    EventLogger::instance().LogCustomEvent(Logging::LevelLoadBegin, gameScene.Get());
    if (boosterBar) boosterBar->SetData(*level);

    StopHint();
    regenerationsWithoutMove = 0;
    // The lists must start empty because the loops below append to them. An entry left from the
    // last level would shift the index of each cell after it.
    tiles.clear();
    backgroundTiles.clear();
    obstacles.clear();

    eligibleCollectables.clear();
    // The list holds one entry per item still owed, not one per type: a goal of 3 adds three
    // entries. Each collectable already standing on the board takes one out below, and CreateTile
    // draws later drops from what is left.
    for (const auto& goal : level->goals)
        if (const auto* owed = dynamic_cast<const CollectCollectableGoal*>(goal.get()))
            for (int i = 0; i < owed->amount; ++i) eligibleCollectables.push_back(owed->collectableType);

    currentlyAwarding = false;
    currentLimit = level->limit;
    consecutiveCascades = 0;
    explodedChocolate = false;
    gameState->Reset();

    if (gameUi) {
        gameUi->SetLimitType(level->limitType);
        gameUi->SetLimit(level->limit);
        gameUi->SetGoals(level->goals, true);
    }

    // Everything out on the board goes home first, so a replay starts from full pools.
    for (const engine::Component* holder :
         {static_cast<engine::Component*>(tilePool.Get()), static_cast<engine::Component*>(fxPool.Get()),
          static_cast<engine::Component*>(dooberPool.Get())})
        if (holder)
            for (ObjectPool* pool : PoolsUnder(*holder)) pool->Reset();

    tilePositions.clear();
    possibleSwaps.clear();

    tiles.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Cells are made left to right and top to bottom, and each is appended before the next
            // is made. CreateTile depends on this: it looks at the two neighbours to the left and
            // the two above to avoid a ready-made match.
            TileObject piece = CreateTileFromLevel(level->tiles[GetTileIndex(x, y)].get(), x, y);
            if (piece) {
                const engine::Vector2 size = RenderedSize(*piece);
                // The cell size is the largest piece size met so far and may still grow, so the
                // position set here is provisional. The second pass places the pieces again once
                // the size is final.
                tileW = std::max(tileW, size.x);
                tileH = std::max(tileH, size.y);
                piece->SetPosition({tileW * x, -tileH * y, 0});
                if (const auto* collectable = piece->GetComponent<Collectable>()) {
                    auto owed = std::find(eligibleCollectables.begin(), eligibleCollectables.end(), collectable->type);
                    // Erases one matching entry only: with 3 owed and 1 placed by the level, 2
                    // remain to drop during play.
                    if (owed != eligibleCollectables.end()) eligibleCollectables.erase(owed);
                }
            }
            // A cell without a piece is appended as null too, which keeps the index equal to
            // GetTileIndex.
            tiles.push_back(piece);
        }
    }

    const float centerY = boardCenter ? boardCenter->Position().y : 0.0f;
    TilePool* pieces = tilePool.Get();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Centres the grid on x = 0 and on boardCenter's height. With 9 columns of width 1, x
            // runs from -4 to 4; with 9 rows of height 1, row 0 lies 4 above the centre and row 8
            // lies 4 below, as y grows downwards on the board.
            const engine::Vector3 position{tileW * x - tileW * (width - 1) / 2.0f,
                                           -tileH * y + tileH * (height - 1) / 2.0f + centerY, 0};
            if (TileObject piece = tiles[GetTileIndex(x, y)]) piece->SetPosition(position);
            tilePositions.push_back(position);
            TileObject background = nullptr;
            // A hole gets no background but still gets its null entry in the list, so BlinkTile
            // can use a piece's index here.
            if (!dynamic_cast<const HoleTile*>(level->tiles[GetTileIndex(x, y)].get()) && pieces) {
                // Neighbouring cells differ by one in x + y, which gives the checkered pattern:
                // (0, 0) is dark, (1, 0) and (0, 1) are light, (1, 1) is dark again.
                ObjectPool* pool = (x + y) % 2 == 0 ? pieces->darkBgTilePool.Get() : pieces->lightBgTilePool.Get();
                background = pool ? pool->GetObject() : nullptr;
                if (background) background->SetPosition(position);
            }
            backgroundTiles.push_back(background);
        }
    }

    // Runs after the loop above because obstacles are placed by tilePositions, and FitCamera
    // likewise needs the final tileW.
    PlaceObstacles();
    if (gameBoardBorder) gameBoardBorder->GenerateBorder(*this, *level);
    FitCamera();
    // Swaps are searched last, when pieces and obstacles are both in their lists.
    possibleSwaps = GameBoardMatchLogic::DetectPossibleSwaps(*this);

    if (auto* tutorials = Tutorial::TutorialManager::instance()) tutorials->SetLevelTutorial(*level);
    if (auto* mask = TutorialMask::instance()) mask->board = this;

    EventLogger::instance().LogCustomEvent(Logging::LevelLoaded, gameScene.Get());
    EventLogger::instance().LogCustomEvent(Logging::LevelInfo, gameScene.Get());
}

void GameBoard::PlaceObstacles() {
    TilePool* pieces = tilePool.Get();
    for (int y = 0; y < level->height; ++y) {
        for (int x = 0; x < level->width; ++x) {
            const int index = GetTileIndex(x, y);
            const LevelTile* cell = level->tiles[index].get();
            if (!cell || cell->obstacleType == ObstacleType::None) {
                // Cells without an obstacle keep a null entry, so the obstacle list can be read
                // with the same index as the pieces.
                obstacles.push_back(nullptr);
                continue;
            }
            if (!IsHandledObstacle(cell->obstacleType)) {
                engine::Log::Error("You need to handle the ObstacleType {0}", EnumName(cell->obstacleType));
                obstacles.push_back(nullptr);
                continue;
            }
            ObjectPool* pool = pieces ? pieces->GetObstaclePool(cell->obstacleType) : nullptr;
            engine::SceneObject* instance = pool ? pool->GetObject() : nullptr;
            // The obstacle is made even when the pool gives no object. It then holds a null
            // instance: the cell still has its obstacle and count, but nothing is drawn for it.
            auto obstacle = MakeObstacle(cell->obstacleType, cell->obstacleCount, instance, x, y);
            if (instance) {
                if (auto* renderer = instance->GetComponent<engine::render::SpriteRenderer>())
                    renderer->sortingOrder = obstacle->GetRenderingSortingOrder();
                instance->SetPosition(tilePositions[index]);
            }
            // The list owns the obstacle, while the scene object it points to stays the pool's.
            obstacles.push_back(std::move(obstacle));
        }
    }
}

void GameBoard::FitCamera() {
    auto* camera = engine::render::Camera::Main();
    const int screenWidth = engine::render::Screen::Width();
    if (!camera || screenWidth <= 0) return;
    // The size is half the view's height, worked out from the width to be shown. A screen twice as
    // high as wide with cells 1 unit wide gives exactly VisibleCellWidths. A width of zero has
    // returned above, before the division.
    camera->orthographicSize =
        tileW * VisibleCellWidths * (static_cast<float>(engine::render::Screen::Height()) / screenWidth) * 0.5f;
}

// ---- Pieces ----------------------------------------------------------------------------------

GameBoard::TileObject GameBoard::TakePiece(ObjectPool* pool, int x, int y, int itemCount) {
    if (!pool) return nullptr;
    TileObject piece = pool->GetObject();
    if (!piece) return nullptr;
    // A pooled object may still carry the cell and layer count of its last use, so all of them are
    // written again. The piece is neither positioned nor entered in the tile list here; that is
    // left to the caller.
    if (auto* tile = piece->GetComponent<Tile>()) {
        tile->board = this;
        tile->x = x;
        tile->y = y;
        tile->itemCount = itemCount;
    }
    return piece;
}

GameBoard::TileObject GameBoard::CreateTileFromLevel(const LevelTile* levelTile, int x, int y) {
    TilePool* pieces = tilePool.Get();
    if (!levelTile || !pieces) return nullptr;
    const int layers = levelTile->itemCount;
    if (const auto* candy = dynamic_cast<const CandyTile*>(levelTile)) {
        // Passing false for runtime keeps collectables out of the starting layout: a random candy
        // in the level file is always a candy.
        if (candy->type == CandyType::RandomCandy) return CreateTile(x, y, false);
        // The cast carries the number over unchanged, so the colour members of CandyType and
        // CandyColor must keep the same values.
        return TakePiece(pieces->GetCandyPool(static_cast<CandyColor>(candy->type)), x, y, layers);
    }
    if (const auto* special = dynamic_cast<const SpecialCandyTile*>(levelTile)) {
        switch (special->type) {
            case SpecialCandyType::HorizontalUniversalRocket:
                return TakePiece(pieces->GetUniversalRocketPool(UniversalRocketDirection::Horizontal), x, y, layers);
            case SpecialCandyType::VerticalUniversalRocket:
                return TakePiece(pieces->GetUniversalRocketPool(UniversalRocketDirection::Vertical), x, y, layers);
            case SpecialCandyType::UniversalBomb:
                return TakePiece(pieces->GetUniversalBombPool(), x, y, layers);
            case SpecialCandyType::Airplane:
                return TakePiece(pieces->GetAirplanePool(), x, y, layers);
            // Any other special candy type becomes a colour bomb, so a new type needs a case of
            // its own above.
            default:
                return TakePiece(pieces->colorBombCandyPool.Get(), x, y, layers);
        }
    }
    if (const auto* block = dynamic_cast<const SpecialBlockTile*>(levelTile))
        return TakePiece(pieces->GetSpecialBlockPool(block->type), x, y, layers);
    if (const auto* collectable = dynamic_cast<const CollectableTile*>(levelTile))
        return TakePiece(pieces->GetCollectablePool(collectable->type), x, y, layers);
    if (dynamic_cast<const EmptyBlockTile*>(levelTile)) {
        ObjectPool* pool = pieces->GetEmptyTilePool();
        TileObject empty = pool ? pool->GetObject() : nullptr;
        if (auto* tile = empty ? empty->GetComponent<Tile>() : nullptr) {
            tile->board = this;
            tile->x = x;
            tile->y = y;
        }
        return empty;
    }
    if (dynamic_cast<const CookieTile*>(levelTile)) {
        TileObject cookie = TakePiece(pieces->GetCookiePool(), x, y, layers);
        // The image is refreshed after TakePiece has written the layer count of this cell.
        if (auto* tile = cookie ? cookie->GetComponent<Tile>() : nullptr) tile->UpdateImage();
        return cookie;
    }
    if (dynamic_cast<const CherryAppleTile*>(levelTile)) return TakePiece(pieces->GetCherryApplePool(), x, y, layers);
    return nullptr;  // a plain cell or a hole
}

GameBoard::TileObject GameBoard::CreateTile(int x, int y, bool runtime) {
    TilePool* pieces = tilePool.Get();
    if (!pieces || !level) return nullptr;
    std::vector<CandyColor> eligible;
    for (const auto& [color, weight] : level->availableColorWeights) eligible.push_back(color);
    if (eligible.empty()) {
        engine::Log::Error("Level {0} gives no availableColorWeights for its random candies", level->id);
        return nullptr;
    }
    // Two of one colour to the left, or above, rule that colour out.
    auto pairColor = [this](int ax, int ay, int bx, int by) -> std::optional<CandyColor> {
        // GetTile gives null off the board, so near the left or top edge there is no pair and
        // nothing is ruled out.
        TileObject a = GetTile(ax, ay);
        TileObject b = GetTile(bx, by);
        const Candy* first = a ? a->GetComponent<Candy>() : nullptr;
        const Candy* second = b ? b->GetComponent<Candy>() : nullptr;
        if (first && second && first->color == second->color) return first->color;
        return std::nullopt;
    };
    std::vector<CandyColor> allowed = eligible;
    // With Red, Blue and Green available, two Reds to the left and two Blues above leave only
    // Green. The colours below and to the right are not looked at.
    for (auto excluded : {pairColor(x - 1, y, x - 2, y), pairColor(x, y - 1, x, y - 2)})
        if (excluded) std::erase(allowed, *excluded);
    // With fewer than three colours both may be ruled out; then any colour will do.
    if (allowed.empty()) allowed = eligible;

    if (runtime && !eligibleCollectables.empty()) {
        const int roll = engine::Random::Range(100);
        if (level->collectableChance >= roll) {
            const int pick = engine::Random::Range(static_cast<int>(eligibleCollectables.size()));
            const CollectableType type = eligibleCollectables[pick];
            // The drawn entry leaves the list, so no more collectables drop than the goals still
            // owe.
            eligibleCollectables.erase(eligibleCollectables.begin() + pick);
            return TakePiece(pieces->GetCollectablePool(type), x, y, 1);
        }
    }
    return TakePiece(pieces->GetCandyPool(GetRandomCandyColorBasedOnWeights(allowed)), x, y, 1);
}

CandyColor GameBoard::GetRandomCandyColorBasedOnWeights(const std::vector<CandyColor>& eligibleColors) const {
    if (eligibleColors.empty()) return CandyColor::Blue;
    // Each colour owns the interval between two neighbouring endpoints. Weights 10, 0 and 30 give
    // 0, 10, 10, 40: rolls 0 to 9 take the first colour, 10 to 39 the third, and the empty
    // interval of the second is never hit.
    std::vector<int> endpoints{0};
    for (CandyColor color : eligibleColors) {
        auto weight = level->availableColorWeights.find(color);
        // A negative weight would make the intervals overlap; it counts as none.
        const int w = weight == level->availableColorWeights.end() ? 0 : std::max(0, weight->second);
        endpoints.push_back(endpoints.back() + w);
    }
    const int total = endpoints.back();
    const int roll = total > 0 ? engine::Random::Range(total) : 0;
    for (std::size_t i = 0; i < eligibleColors.size(); ++i)
        if (endpoints[i] <= roll && roll < endpoints[i + 1]) return eligibleColors[i];
    // Reached when the weights add up to 0: no interval holds the roll, and all the colours are
    // equally likely.
    return eligibleColors[engine::Random::Range(static_cast<int>(eligibleColors.size()))];
}

// ---- Cells -----------------------------------------------------------------------------------

bool GameBoard::IsValidTileCoordinates(int x, int y) const {
    return level && x >= 0 && x < level->width && y >= 0 && y < level->height;
}

GameBoard::TileObject GameBoard::GetTile(int x, int y) const {
    // Callers may ask for neighbours without checking the edges first; a cell off the board reads
    // as null, just like a cell without a piece.
    if (!IsValidTileCoordinates(x, y)) return nullptr;
    const auto index = static_cast<std::size_t>(GetTileIndex(x, y));
    // During set-up the list grows cell by cell; cells not reached yet hold nothing.
    return index < tiles.size() ? tiles[index] : nullptr;
}

void GameBoard::SetTile(TileObject tile, int x, int y) {
    if (!IsValidTileCoordinates(x, y)) return;
    const auto index = static_cast<std::size_t>(GetTileIndex(x, y));
    // Only the entry changes. The piece that stood there is not returned to its pool, so a caller
    // replacing one must do that itself.
    if (index < tiles.size()) tiles[index] = tile;
}

bool GameBoard::IsEmptyBlock(TileObject object) const {
    return object != nullptr && object->GetComponent<EmptyBlock>() != nullptr;
}

GameBoard::TileObject GameBoard::CreateEmptyBlock(int x, int y) {
    ObjectPool* pool = tilePool ? tilePool->GetEmptyTilePool() : nullptr;
    TileObject empty = pool ? pool->GetObject() : nullptr;
    // This also writes the block into the cell, over whatever entry was there.
    if (empty) PositionTileAndSetItemCount(empty, x, y);
    return empty;
}

// Moves a piece into a cell in three places at once: its own coordinates, its world position and
// the tile list. The layer count is set back to 1, and the last parameter has no effect.
void GameBoard::PositionTileAndSetItemCount(TileObject tile, int x, int y, bool) {
    if (!tile || !IsValidTileCoordinates(x, y)) return;
    if (auto* piece = tile->GetComponent<Tile>()) {
        piece->board = this;
        piece->x = x;
        piece->y = y;
        piece->itemCount = 1;
    }
    const auto index = static_cast<std::size_t>(GetTileIndex(x, y));
    if (index < tilePositions.size()) tile->SetPosition(tilePositions[index]);
    SetTile(tile, x, y);
}

void GameBoard::ReturnTileToPool(TileObject tile) {
    if (!tile) return;
    // A piece that belongs to no pool is only switched off. In both cases the tile list still
    // points to it until the caller fills the cell anew.
    auto* pooled = tile->GetComponent<Core::PooledObject>();
    if (pooled && pooled->pool)
        pooled->pool->ReturnObject(tile);
    else
        tile->SetActive(false);
}

void GameBoard::BlinkTile(TileObject blinkingTile) {
    if (!blinkingTile) return;
    // The background is found by the piece's index in the tile list, not by the coordinates stored
    // in the piece. A piece no longer on the board does not blink.
    auto cell = std::find(tiles.begin(), tiles.end(), blinkingTile);
    if (cell == tiles.end()) return;
    const auto index = static_cast<std::size_t>(cell - tiles.begin());
    TileObject background = index < backgroundTiles.size() ? backgroundTiles[index] : nullptr;
    if (auto* tile = background ? background->GetComponent<Core::BackgroundTile>() : nullptr) tile->Blink();
}

int GameBoard::GetBottommostYCoordinateForColumn(int x) const {
    if (!level || x < 0 || x >= level->width) {
        engine::Log::Error("GetBottommostYCoordinateForColumn(int x) -- column index is invalid: {0}", x);
        return -1;
    }
    // Searches upwards from the lowest row and passes over empty cells and unbreakable pieces.
    // With 9 rows and a hole in row 8, a candy in row 7 gives 7; a column with no such piece gives
    // -1.
    for (int y = level->height - 1; y >= 0; --y) {
        TileObject piece = GetTile(x, y);
        if (piece && !piece->GetComponent<Unbreakable>()) return y;
    }
    return -1;
}

bool GameBoard::AreCoordinatesAtBoardBottom(int x, int y) const {
    // The validity test comes first, so a y of -1 cannot match the -1 that stands for a column
    // without pieces.
    return IsValidTileCoordinates(x, y) && GetBottommostYCoordinateForColumn(x) == y;
}

// ---- The limit -------------------------------------------------------------------------------

void GameBoard::PerformMove() {
    StopHint();
    // Set before the limit type is checked, so a move in a timed level is recorded too, although
    // it costs nothing.
    madeMove = true;
    if (!level || level->limitType != LimitType::Moves) return;
    currentLimit = std::max(0, currentLimit - 1);
    UpdateLimitText();
}

void GameBoard::UpdateLimitText() {
    if (!gameUi || !level) return;
    if (level->limitType == LimitType::Moves) {
        gameUi->SetLimit(currentLimit);
        return;
    }
    // Minutes and seconds only: an hour shows as 00:00.
    const int minutes = (currentLimit / 60) % 60;
    // A limit of 125 seconds gives 2 minutes and 5 seconds, shown as 02:05.
    const int seconds = currentLimit % 60;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    gameUi->SetLimit(std::string(text));
}

void GameBoard::StartCountdown() {
    // An earlier countdown is stopped first; two running together would each take a second off the
    // same limit.
    countdownCoroutine.Stop();
    countdownCoroutine = StartCoroutine(Countdown());
}

engine::Coroutine GameBoard::Countdown() {
    while (true) {
        // The test comes before the decrement, so the first second goes at once and zero stays
        // visible for a second before the end is checked. From 2, the display shows 1 immediately,
        // 0 after one second, and CheckEndGame runs after two.
        if (currentLimit <= 0) {
            if (gameScene) gameScene->CheckEndGame();
            co_return;
        }
        --currentLimit;
        UpdateLimitText();
        co_await engine::WaitForSeconds{1.0};
    }
}

void GameBoard::StartGame() {
    if (level && level->limitType == LimitType::Time) StartCountdown();
    if (level) StartHint();
}

void GameBoard::EndGame() {
    countdownCoroutine.Stop();
    countdownCoroutine = {};
}

void GameBoard::Continue() {
    if (!level || !gameConfig) return;
    if (level->limitType == LimitType::Moves) {
        // The extra moves replace the limit instead of being added to it.
        currentLimit = gameConfig->numExtraMoves;
        if (gameUi) gameUi->SetLimit(currentLimit);
        return;
    }
    currentLimit = gameConfig->numExtraTime;
    if (gameUi) gameUi->SetLimit(currentLimit);
    // The previous countdown finishes when it reaches zero, so the extra time needs a new one.
    StartCountdown();
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<GameBoard>("Cobbleton.Game.Common.GameBoard")
        .Field("gameScene", &GameBoard::gameScene)
        .Field("gameUi", &GameBoard::gameUi)
        .Field("gameBoardBorder", &GameBoard::gameBoardBorder)
        .Field("boosterBar", &GameBoard::boosterBar)
        .Field("comboPool", &GameBoard::comboPool)
        .Field("tilePool", &GameBoard::tilePool)
        .Field("fxPool", &GameBoard::fxPool)
        .Field("dooberPool", &GameBoard::dooberPool)
        .Field("boardCenter", &GameBoard::boardCenter)
        .Field("gameSounds", &GameBoard::gameSounds);
}

}  // namespace Cobbleton::Game::Common

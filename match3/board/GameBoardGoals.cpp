// Whether a piece still counts for an unfinished goal, and the start of its
// goal icon's flight to the HUD. The first goal of the list that fits the piece decides.
#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "match3/board/GameBoard.h"
#include "match3/doobers/Doober.h"
#include "match3/doobers/DooberManager.h"
#include "match3/pieces/Tile.h"
#include "match3/pools/DooberPool.h"
#include "match3/pools/ObjectPool.h"
#include "match3/ui/GameUi.h"
#include "match3/ui/GoalUiElement.h"

namespace Cobbleton::Game::Common {

namespace {

// Null when the goal is of another kind, which lets the loops below test kind and value in one
// condition.
template <class G>
const G* As(const std::unique_ptr<Goal>& goal) {
    return dynamic_cast<const G*>(goal.get());
}

}  // namespace

// Finds the piece's kind by cast, then the first goal asking for it. The comparison is strict: at
// 9 of 10 collected the next piece still counts, at 10 it no longer does. A piece no goal asks for
// falls through to false.
bool GameBoard::IsTileAnActiveLevelGoal(const Tile* tile) const {
    if (!tile || !level || !gameState) return false;
    const GameState& state = *gameState;
    const auto& goals = level->goals;
    if (const auto* candy = dynamic_cast<const Candy*>(tile)) {
        for (const auto& goal : goals)
            if (const auto* wanted = As<CollectCandyGoal>(goal); wanted && wanted->candyType == candy->color)
                return state.CollectedCandies(candy->color) < wanted->amount;
    }
    if (const auto* block = dynamic_cast<const SpecialBlock*>(tile)) {
        for (const auto& goal : goals) {
            if (const auto* wanted = As<CollectSpecialBlockGoal>(goal);
                wanted && wanted->specialBlockType == block->type)
                return state.CollectedSpecialBlocks(block->type) < wanted->amount;
            // Has no amount to reach, so a chocolate counts for as long as one exists, unless a
            // collect goal for chocolate stands earlier in the list and decides first.
            if (As<DestroyAllChocolateGoal>(goal) && block->type == SpecialBlockType::Chocolate) return true;
        }
    }
    if (const auto* collectable = dynamic_cast<const Collectable*>(tile)) {
        for (const auto& goal : goals)
            if (const auto* wanted = As<CollectCollectableGoal>(goal);
                wanted && wanted->collectableType == collectable->type)
                return state.CollectedCollectables(collectable->type) < wanted->amount;
    }
    if (dynamic_cast<const Cookie*>(tile)) {
        // Cookie goals name no variant, so the first one in the list decides for every cookie.
        for (const auto& goal : goals)
            if (const auto* wanted = As<CollectCookieGoal>(goal)) return state.collectedCookies < wanted->amount;
    }
    if (dynamic_cast<const CherryApple*>(tile)) {
        for (const auto& goal : goals)
            if (const auto* wanted = As<CollectCherryAppleGoal>(goal))
                return state.collectedCherryApples < wanted->amount;
    }
    return false;
}

// Sends a pooled icon from the piece's cell to its goal in the HUD. The goal display is refreshed
// when the icon lands, not when it takes off.
void GameBoard::SpawnDooberForTile(Tile* tile, float dooberDelay) {
    if (!tile || !level || !gameUi || !gameState) return;
    // The cell's place, not the piece's: a piece may be seen mid-fall or mid-merge.
    const auto index = static_cast<std::size_t>(GetTileIndex(tile->x, tile->y));
    const engine::Vector3 from = index < tilePositions.size() ? tilePositions[index] : tile->GetObject().Position();
    UI::GoalUiElement* element = gameUi->GoalUiElementForTile(tile);
    const engine::Ref<engine::SceneObject> target(element ? &element->GetObject() : nullptr);
    // Copied by value, because the icon is still flying when the piece may already be back in its
    // pool and showing something else.
    std::optional<engine::render::Sprite> sprite;
    if (const auto* renderer = tile->GetObject().GetComponent<engine::render::SpriteRenderer>())
        if (const auto* own = renderer->CurrentSprite()) sprite = *own;

    Core::ObjectPool* pool = dooberPool ? dooberPool->GetGenericDooberPool() : nullptr;
    engine::SceneObject* object = pool ? pool->GetObject() : nullptr;
    Doober* doober = object ? object->GetComponent<Doober>() : nullptr;
    DooberManager* manager = DooberManager::instance();
    // Without an icon or a manager there will be no landing, so the goals are refreshed here at
    // once and an object already taken goes back to its pool.
    if (!doober || !manager) {
        engine::Log::Error("{0} cannot fly a goal icon: no doober or doober manager in the level scene", ToString());
        if (object) pool->ReturnObject(object);
        gameUi->UpdateGoals(*gameState);
        return;
    }
    // A pooled icon may still carry the scale its last flight left on it.
    object->GetTransform().localScale = engine::Vector3::One();
    doober->SetScreenPosition(WorldToDooberScreen(from));
    if (sprite && doober->image) doober->image->SetSprite(*sprite);

    // The callback runs later, when board or icon may be destroyed, so it holds references that
    // can be checked instead of raw pointers.
    const engine::Ref<GameBoard> board(this);
    const engine::Ref<engine::SceneObject> flying(object);
    manager->SpawnDoober(
        from.x, from.y, from.z, target,
        [board, flying] {
            GameBoard* self = board.Get();
            if (self && self->gameUi) {
                // The icon is taken off the count before the refresh, so the HUD no longer sees it
                // as flying.
                --self->gameUi->dooberCount;
                self->gameUi->UpdateGoals(*self->gameState);
            }
            // Kept outside the board check and done through the icon's own pool link, so the icon
            // is returned even if the board is gone.
            if (engine::SceneObject* landed = flying.Get())
                if (auto* pooled = landed->GetComponent<Core::PooledObject>(); pooled && pooled->pool)
                    pooled->pool->ReturnObject(landed);
        },
        dooberDelay, doober, sprite, true);
    // Counts the icon as in flight; the landing callback takes it off again, so each successful
    // spawn adds and removes exactly one.
    ++gameUi->dooberCount;
}

}  // namespace Cobbleton::Game::Common

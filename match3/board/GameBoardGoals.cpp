// Whether a piece still counts for an unfinished goal, and the start of its
// goal icon's flight. The first goal of the list that fits the piece decides.
#include "match3/board/GameBoard.h"
#include "match3/pieces/Tile.h"
#include "match3/ui/GameUi.h"

namespace Cobbleton::Game::Common {

namespace {

template <class G>
const G* As(const std::unique_ptr<Goal>& goal) {
    return dynamic_cast<const G*>(goal.get());
}

template <class M, class K>
int CountIn(const M& counts, K key) {
    auto entry = counts.find(key);
    return entry == counts.end() ? 0 : entry->second;
}

}  // namespace

bool GameBoard::IsTileAnActiveLevelGoal(const Tile* tile) const {
    if (!tile || !level || !gameState) return false;
    const GameState& state = *gameState;
    const auto& goals = level->goals;
    if (const auto* candy = dynamic_cast<const Candy*>(tile)) {
        for (const auto& goal : goals)
            if (const auto* wanted = As<CollectCandyGoal>(goal); wanted && wanted->candyType == candy->color)
                return CountIn(state.collectedCandies, candy->color) < wanted->amount;
    }
    if (const auto* block = dynamic_cast<const SpecialBlock*>(tile)) {
        for (const auto& goal : goals) {
            if (const auto* wanted = As<CollectSpecialBlockGoal>(goal);
                wanted && wanted->specialBlockType == block->type)
                return CountIn(state.collectedSpecialBlocks, block->type) < wanted->amount;
            if (As<DestroyAllChocolateGoal>(goal) && block->type == SpecialBlockType::Chocolate) return true;
        }
    }
    if (const auto* collectable = dynamic_cast<const Collectable*>(tile)) {
        for (const auto& goal : goals)
            if (const auto* wanted = As<CollectCollectableGoal>(goal);
                wanted && wanted->collectableType == collectable->type)
                return CountIn(state.collectedCollectables, collectable->type) < wanted->amount;
    }
    if (dynamic_cast<const Cookie*>(tile)) {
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

// NOTE: the icon's flight comes with the goal-piece flights; until then the
// icon lands at once, which refreshes the goals as a landing does.
void GameBoard::SpawnDooberForTile(Tile*, float) {
    if (gameUi && gameState) gameUi->UpdateGoals(*gameState);
}

}  // namespace Cobbleton::Game::Common

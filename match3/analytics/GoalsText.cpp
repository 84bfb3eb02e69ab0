/*
 * Turns a level's goals into one line of text by asking EntryFor for each goal's label, target
 * amount and collected count. EntryFor finds the goal's kind by trying casts one after another and
 * reads the matching counter from the GameState. GoalsText then joins the entries and prints
 * either the whole or the missing amount. Nothing is stored between calls.
 */
#include "match3/analytics/GoalsText.h"

#include <algorithm>
#include <optional>

#include "match3/board/GameState.h"
#include "match3/levels/Goal.h"

namespace Cobbleton::Game::Common {

namespace {

struct Entry {
    std::string label;
    int amount = 0;
    int collected = 0;
};

// A key that was never collected has no entry and counts as 0; find leaves the map as it is.
template <class E>
int CountIn(const engine::OrderedMap<E, int>& counts, E key) {
    auto entry = counts.find(key);
    return entry == counts.end() ? 0 : entry->second;
}

std::optional<Entry> EntryFor(const Goal& goal, const GameState& state) {
    if (const auto* candy = dynamic_cast<const CollectCandyGoal*>(&goal))
        return Entry{EnumName(candy->candyType), candy->amount, CountIn(state.collectedCandies, candy->candyType)};
    if (const auto* obstacle = dynamic_cast<const CollectObstacleGoal*>(&goal))
        return Entry{EnumName(obstacle->obstacleType), obstacle->amount,
                     CountIn(state.collectedObstacles, obstacle->obstacleType)};
    if (const auto* block = dynamic_cast<const CollectSpecialBlockGoal*>(&goal))
        return Entry{EnumName(block->specialBlockType), block->amount,
                     CountIn(state.collectedSpecialBlocks, block->specialBlockType)};
    if (const auto* collectable = dynamic_cast<const CollectCollectableGoal*>(&goal))
        return Entry{EnumName(collectable->collectableType), collectable->amount,
                     CountIn(state.collectedCollectables, collectable->collectableType)};
    if (const auto* cherryApple = dynamic_cast<const CollectCherryAppleGoal*>(&goal))
        return Entry{"CherryApple", cherryApple->amount, state.collectedCherryApples};
    // One chocolate goal counts as one thing to do until the HUD marks it done.
    if (const auto* chocolate = dynamic_cast<const DestroyAllChocolateGoal*>(&goal))
        return Entry{"Destroy all chocolate", 1, chocolate->completed ? 1 : 0};
    return std::nullopt;
}

}  // namespace

std::string GoalsText(const std::vector<std::unique_ptr<Goal>>& goals, const GameState& state, GoalsTextForm form) {
    std::string text = "{";
    for (std::size_t i = 0; i < goals.size(); ++i) {
        // The separator is written before the checks that may skip a goal, so a score goal between
        // Red 20 and Honey 10 gives "{Red: 20, , Honey: 10}".
        if (i > 0) text += ", ";
        if (!goals[i]) continue;
        const std::optional<Entry> entry = EntryFor(*goals[i], state);
        if (!entry) continue;
        // Collecting past the target is clamped: 20 wanted and 23 collected gives 0, not -3.
        const int amount = form == GoalsTextForm::Full ? entry->amount : std::max(0, entry->amount - entry->collected);
        text += entry->label + ": " + std::to_string(amount);
    }
    return text + "}";
}

}  // namespace Cobbleton::Game::Common

/*
 * Tests each kind of goal against an attempt's running counts and puts it into words. All but the
 * chocolate goal compare a target held in the goal with a number that GameState has gathered, so
 * they store no progress and can be tested again at any time. The chocolate goal answers from its
 * own flag instead.
 */
#include "match3/levels/Goal.h"

#include "match3/board/GameState.h"

namespace Cobbleton::Game::Common {

namespace {

// An amount of 12 and "Red" give "Collect 12 Red".
std::string Collect(int amount, const std::string& what) { return "Collect " + std::to_string(amount) + " " + what; }

}  // namespace

// Hitting the target exactly is enough: at 500, a score of 500 completes and 499 does not.
bool ReachScoreGoal::IsComplete(const GameState& state) const { return score <= state.score; }
std::string ReachScoreGoal::ToString() const { return "Reach " + std::to_string(score) + " points"; }

bool CollectCandyGoal::IsComplete(const GameState& state) const { return amount <= state.CollectedCandies(candyType); }
std::string CollectCandyGoal::ToString() const { return Collect(amount, EnumName(candyType)); }

bool CollectObstacleGoal::IsComplete(const GameState& state) const {
    return amount <= state.CollectedObstacles(obstacleType);
}
std::string CollectObstacleGoal::ToString() const { return Collect(amount, EnumName(obstacleType)); }

bool CollectSpecialBlockGoal::IsComplete(const GameState& state) const {
    return amount <= state.CollectedSpecialBlocks(specialBlockType);
}
std::string CollectSpecialBlockGoal::ToString() const { return Collect(amount, EnumName(specialBlockType)); }

bool CollectCollectableGoal::IsComplete(const GameState& state) const {
    return amount <= state.CollectedCollectables(collectableType);
}
std::string CollectCollectableGoal::ToString() const { return Collect(amount, EnumName(collectableType)); }

// The state is ignored; only `completed` counts.
bool DestroyAllChocolateGoal::IsComplete(const GameState&) const { return completed; }
std::string DestroyAllChocolateGoal::ToString() const { return "Destroy all chocolate"; }

bool CollectCookieGoal::IsComplete(const GameState& state) const { return amount <= state.collectedCookies; }
// Only exactly 1 takes the singular, so 0 gives "Collect 0 cookies".
std::string CollectCookieGoal::ToString() const { return Collect(amount, amount == 1 ? "cookie" : "cookies"); }

bool CollectCherryAppleGoal::IsComplete(const GameState& state) const { return amount <= state.collectedCherryApples; }
std::string CollectCherryAppleGoal::ToString() const {
    return Collect(amount, amount == 1 ? "cherry apple" : "cherry apples");
}

}  // namespace Cobbleton::Game::Common

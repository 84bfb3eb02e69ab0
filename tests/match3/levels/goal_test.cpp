// Each goal kind against an attempt's progress: met at its amount and above,
// not below it, and the text logs print for it; and the progress record that
// starts every attempt with every counter present at 0.
#include "match3/levels/Goal.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "match3/board/GameState.h"

using namespace Cobbleton::Game::Common;

namespace {

// The caller names G because a generic lambda gives nothing to deduce it from. fill runs on the
// concrete goal before it is returned as a Goal, so a row can set fields of its own kind, such as
// candyType.
template <class G>
std::unique_ptr<Goal> Make(std::function<void(G&)> fill) {
    auto goal = std::make_unique<G>();
    fill(*goal);
    return goal;
}

// A row owns its goal through a unique_ptr, so rows can be moved but not copied, and the loop over
// them must take references. collect adds n to what the state already holds; it does not set a
// total.
struct GoalCase {
    const char* name;
    std::unique_ptr<Goal> goal;
    // Brings the progress to the goal's amount, one short of it, or beyond it.
    std::function<void(GameState&, int)> collect;
    int amount;
    const char* text;
};

}  // namespace

TEST(Goals, EachKindIsMetAtItsAmountAndPrintsItsText) {
    // Rows for kinds with several keys also add one item of a neighbouring key on each call of
    // collect, even when n is 0. The cookie and cherry apple counters have no key, so their rows
    // come in pairs instead, to cover the singular and the plural text.
    GoalCase cases[] = {
        {"candy", Make<CollectCandyGoal>([](auto& g) { g.candyType = CandyColor::Red, g.amount = 3; }),
         [](GameState& s, int n) {
             for (int i = 0; i < n; ++i) s.AddCandy(CandyColor::Red);
             s.AddCandy(CandyColor::Blue);  // another colour never counts
         },
         3, "Collect 3 Red"},
        {"obstacle", Make<CollectObstacleGoal>([](auto& g) { g.obstacleType = ObstacleType::Ice, g.amount = 2; }),
         [](GameState& s, int n) {
             for (int i = 0; i < n; ++i) s.UpdateCollectedObstacles(ObstacleType::Ice);
             s.UpdateCollectedObstacles(ObstacleType::Honey);
         },
         2, "Collect 2 Ice"},
        {"fixed block", Make<CollectSpecialBlockGoal>([](auto& g) {
             g.specialBlockType = SpecialBlockType::Marshmallow, g.amount = 4;
         }),
         [](GameState& s, int n) {
             for (int i = 0; i < n; ++i) s.AddSpecialBlock(SpecialBlockType::Marshmallow);
             s.AddSpecialBlock(SpecialBlockType::Chocolate);
         },
         4, "Collect 4 Marshmallow"},
        {"collectable",
         Make<CollectCollectableGoal>([](auto& g) { g.collectableType = CollectableType::Watermelon, g.amount = 2; }),
         [](GameState& s, int n) {
             for (int i = 0; i < n; ++i) s.AddCollectable(CollectableType::Watermelon);
             s.AddCollectable(CollectableType::Cherry);
         },
         2, "Collect 2 Watermelon"},
        {"cookies", Make<CollectCookieGoal>([](auto& g) { g.amount = 5; }),
         [](GameState& s, int n) {
             for (int i = 0; i < n; ++i) s.AddCookie();
         },
         5, "Collect 5 cookies"},
        {"one cookie", Make<CollectCookieGoal>([](auto& g) { g.amount = 1; }),
         [](GameState& s, int n) {
             for (int i = 0; i < n; ++i) s.AddCookie();
         },
         1, "Collect 1 cookie"},
        {"cherry apples", Make<CollectCherryAppleGoal>([](auto& g) { g.amount = 2; }),
         [](GameState& s, int n) {
             for (int i = 0; i < n; ++i) s.AddCherryApple();
         },
         2, "Collect 2 cherry apples"},
        {"one cherry apple", Make<CollectCherryAppleGoal>([](auto& g) { g.amount = 1; }),
         [](GameState& s, int n) {
             for (int i = 0; i < n; ++i) s.AddCherryApple();
         },
         1, "Collect 1 cherry apple"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.goal->ToString(), c.text);
        // Each row gets a fresh state, so progress from one goal kind cannot complete the next.
        GameState state;
        EXPECT_FALSE(c.goal->IsComplete(state));
        // For the candy row this adds 2 red and 1 blue. That is 3 candies in total, so a goal that
        // summed all colours would wrongly be met here. For an amount of 1 the loop adds nothing
        // and the counter stays at 0.
        c.collect(state, c.amount - 1);
        EXPECT_FALSE(c.goal->IsComplete(state));
        // This adds the missing one: the red count goes from 2 to 3, which is exactly the amount.
        c.collect(state, 1);
        EXPECT_TRUE(c.goal->IsComplete(state));
        // Going past the amount, 6 red for a goal of 3, must keep the goal met, so the comparison
        // cannot be an equality.
        c.collect(state, 3);
        EXPECT_TRUE(c.goal->IsComplete(state));
        // The same goal object is asked again after the reset. It must answer from the state it is
        // given and not remember that it was met.
        state.Reset();
        EXPECT_FALSE(c.goal->IsComplete(state));
    }
}

TEST(Goals, ScoreAndChocolateGoalsFollowTheirOwnRules) {
    // Nothing adds to the score: met from the start at 0 or less, never above.
    const auto score = [](int points) {
        ReachScoreGoal goal;
        goal.score = points;
        return goal;
    };
    GameState state;
    // A new state has a score of 0, so 0 and -5 are reached at once and 100 is not.
    EXPECT_TRUE(score(0).IsComplete(state));
    EXPECT_TRUE(score(-5).IsComplete(state));
    EXPECT_FALSE(score(100).IsComplete(state));
    EXPECT_EQ(score(100).ToString(), "Reach 100 points");

    // The chocolate goal waits for its own flag, not for the progress record.
    DestroyAllChocolateGoal chocolate;
    // Both signs of chocolate progress in the record are set here, the flag and a collected block,
    // and the goal must still answer no.
    state.destroyedAllChocolates = true;
    state.AddSpecialBlock(SpecialBlockType::Chocolate);
    EXPECT_FALSE(chocolate.IsComplete(state));
    chocolate.completed = true;
    // An empty record is passed on purpose: completed alone decides the answer.
    EXPECT_TRUE(chocolate.IsComplete(GameState{}));
    EXPECT_EQ(chocolate.ToString(), "Destroy all chocolate");

    // An amount of 0 or less is met at once.
    CollectCandyGoal none;
    // Nothing has been collected, so the count of 0 is compared with 0 and then with -2; both are
    // met without a single candy.
    none.amount = 0;
    EXPECT_TRUE(none.IsComplete(GameState{}));
    none.amount = -2;
    EXPECT_TRUE(none.IsComplete(GameState{}));
}

TEST(Goals, ResetStartsEveryCounterOfEveryKindAtZero) {
    GameState state;
    // Every field is moved away from its starting value first, since zeros after the reset would
    // prove nothing about a field that was never touched.
    state.score = 7;
    state.AddCandy(CandyColor::Yellow);
    state.UpdateCollectedObstacles(ObstacleType::None);
    state.AddSpecialBlock(SpecialBlockType::Unbreakable);
    state.AddCollectable(CollectableType::Cherry);
    state.AddCookie();
    state.AddCherryApple();
    state.destroyedAllChocolates = true;
    state.completedTutorials.insert("first");
    // With a key removed, the size check below fails if Reset only zeroes the entries it finds; it
    // has to put missing keys back.
    state.collectedCandies.erase(CandyColor::Blue);

    state.Reset();
    EXPECT_EQ(state.score, 0);
    // Map keys are unique, so a size equal to the number of enumerators means that every one is
    // present. None counts as an obstacle type too and needs its own entry.
    EXPECT_EQ(state.collectedCandies.size(), EnumCount<CandyColor>());
    EXPECT_EQ(state.collectedObstacles.size(), EnumCount<ObstacleType>());
    EXPECT_TRUE(state.collectedObstacles.contains(ObstacleType::None));
    EXPECT_EQ(state.collectedSpecialBlocks.size(), EnumCount<SpecialBlockType>());
    EXPECT_EQ(state.collectedCollectables.size(), EnumCount<CollectableType>());
    for (const auto& [color, count] : state.collectedCandies) EXPECT_EQ(count, 0) << EnumName(color);
    for (const auto& [type, count] : state.collectedObstacles) EXPECT_EQ(count, 0) << EnumName(type);
    for (const auto& [type, count] : state.collectedSpecialBlocks) EXPECT_EQ(count, 0) << EnumName(type);
    for (const auto& [type, count] : state.collectedCollectables) EXPECT_EQ(count, 0) << EnumName(type);
    EXPECT_EQ(state.collectedCookies, 0);
    EXPECT_EQ(state.collectedCherryApples, 0);
    EXPECT_FALSE(state.destroyedAllChocolates);
    EXPECT_TRUE(state.completedTutorials.empty());

    // Each increment counts one, under its own key only.
    state.AddCandy(CandyColor::Purple);
    state.AddCandy(CandyColor::Purple);
    EXPECT_EQ(state.CollectedCandies(CandyColor::Purple), 2);
    EXPECT_EQ(state.CollectedCandies(CandyColor::Red), 0);
}

// Whether a piece still counts for an unfinished goal, on a level whose goals
// are of several kinds: the first goal of the list that fits the piece
// decides, even where a later one would say otherwise.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../PieceBoardFixture.h"
#include "match3/board/GameBoard.h"
#include "match3/pieces/Tile.h"

using namespace Cobbleton::Game::Common;

namespace {

class ActiveGoals : public match3_test::ReusedBoardTest {
protected:
    const Tile* At(int x, int y) const { return PieceAt<Tile>(*board, x, y); }
};

struct ActiveCase {
    const char* name;
    std::function<void(GameState&)> progress;
    int x;
    bool active;
};

}  // namespace

TEST_F(ActiveGoals, TheFirstFittingGoalDecides) {
    // r b M C h k a H U: red, blue, marshmallow, chocolate, cherry, cookie,
    // cherry apple, rocket, unbreakable; the last cell holds nothing.
    const std::string goals =
        "[" + Goal("CollectCandyGoal", R"("candyType": "Red", "amount": 2)") + "," +
        Goal("CollectCandyGoal", R"("candyType": "Red", "amount": 10)") + "," + Goal("DestroyAllChocolateGoal", "") +
        "," + Goal("CollectSpecialBlockGoal", R"("specialBlockType": "Chocolate", "amount": 1)") + "," +
        Goal("CollectSpecialBlockGoal", R"("specialBlockType": "Marshmallow", "amount": 1)") + "," +
        Goal("CollectCollectableGoal", R"("collectableType": "Cherry", "amount": 1)") + "," +
        Goal("CollectCookieGoal", R"("amount": 2)") + "," + Goal("CollectCherryAppleGoal", R"("amount": 1)") + "]";
    ASSERT_NE(Board({"rbMChkaHU_"}, {}, goals), nullptr);
    const auto none = [](GameState&) {};
    const ActiveCase cases[] = {
        {"a red candy of an open goal", none, 0, true},
        {"the first red goal met decides, not the second",
         [](GameState& s) { s.AddCandy(CandyColor::Red), s.AddCandy(CandyColor::Red); }, 0, false},
        {"a colour no goal asks for", none, 1, false},
        {"a marshmallow of an open goal", none, 2, true},
        {"a marshmallow of a met goal", [](GameState& s) { s.AddSpecialBlock(SpecialBlockType::Marshmallow); }, 2,
         false},
        {"a chocolate: the chocolate goal comes first", none, 3, true},
        {"a chocolate after its count goal is met: still first",
         [](GameState& s) { s.AddSpecialBlock(SpecialBlockType::Chocolate); }, 3, true},
        {"a cherry of an open goal", none, 4, true},
        {"a cherry of a met goal", [](GameState& s) { s.AddCollectable(CollectableType::Cherry); }, 4, false},
        {"a cookie below its amount", [](GameState& s) { s.AddCookie(); }, 5, true},
        {"a cookie at its amount", [](GameState& s) { s.AddCookie(), s.AddCookie(); }, 5, false},
        {"a cherry apple of an open goal", none, 6, true},
        {"a cherry apple of a met goal", [](GameState& s) { s.AddCherryApple(); }, 6, false},
        {"a power-up never counts", none, 7, false},
        {"an unbreakable block with no goal of its kind", none, 8, false},
    };
    for (const ActiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        board->gameState->Reset();
        c.progress(*board->gameState);
        ASSERT_NE(At(c.x, 0), nullptr);
        EXPECT_EQ(board->IsTileAnActiveLevelGoal(At(c.x, 0)), c.active);
    }
    EXPECT_EQ(At(9, 0), nullptr);
    EXPECT_FALSE(board->IsTileAnActiveLevelGoal(nullptr));
}

TEST_F(ActiveGoals, ACountGoalBeforeTheChocolateGoalDecidesForChocolate) {
    const std::string goals = "[" + Goal("CollectSpecialBlockGoal", R"("specialBlockType": "Chocolate", "amount": 1)") +
                              "," + Goal("DestroyAllChocolateGoal", "") + "," +
                              Goal("CollectCookieGoal", R"("amount": 0)") + "]";
    ASSERT_NE(Board({"CMk"}, {}, goals), nullptr);
    EXPECT_TRUE(board->IsTileAnActiveLevelGoal(At(0, 0)));
    board->gameState->AddSpecialBlock(SpecialBlockType::Chocolate);
    EXPECT_FALSE(board->IsTileAnActiveLevelGoal(At(0, 0)));
    // The chocolate goal speaks for chocolate only, and a goal of 0 is met from the start.
    EXPECT_FALSE(board->IsTileAnActiveLevelGoal(At(1, 0)));
    EXPECT_FALSE(board->IsTileAnActiveLevelGoal(At(2, 0)));
}

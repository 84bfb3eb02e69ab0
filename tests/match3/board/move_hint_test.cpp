// The move hint on small fixed boards: which moves rank best and which pieces
// each would highlight, in the order the search meets them; that the highlight
// shows a second after the board comes to rest and goes with every input; and
// that a trigger left over from one highlight never spoils the next.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../PieceBoardFixture.h"
#include "engine/random/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Animator.h"
#include "match3/board/GameBoard.h"
#include "match3/core/ListShuffle.h"
#include "match3/pieces/Tile.h"

using namespace Cobbleton::Game::Common;
using Type = GameBoard::SuggestedMatchType;

namespace {

using Cells = std::vector<std::pair<int, int>>;

struct Expected {
    Type type;
    Cells cells;  // the moving piece first, then the rest in the order highlighted
};

struct RankCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> obstacles;
    std::string goals;
    std::vector<Expected> best;  // every candidate of the best rank, in search order
};

std::string RedGoal() {
    return R"([{"$type": "Cobbleton.Game.Common.CollectCandyGoal", "candyType": "Red", "amount": 5}])";
}

const std::vector<RankCase>& RankCases() {
    static const std::vector<RankCase> cases = {
        {"line of three forward", {"bgbb"}, {}, "[]", {{Type::SingleLine3NotGoalColor, {{0, 0}, {2, 0}, {3, 0}}}}},
        {"line of three across", {"_b_", "bgb"}, {}, "[]", {{Type::SingleLine3NotGoalColor, {{1, 0}, {2, 1}, {0, 1}}}}},
        {"line of four", {"bbgb", "__b_"}, {}, "[]", {{Type::SingleLine4, {{2, 1}, {1, 0}, {0, 0}, {3, 0}}}}},
        {"line of five", {"bbgbb", "__b__"}, {}, "[]", {{Type::SingleLine5, {{2, 1}, {1, 0}, {0, 0}, {3, 0}, {4, 0}}}}},
        {"square", {"_bb", "bgb"}, {}, "[]", {{Type::FourSquare, {{0, 1}, {2, 1}, {1, 0}, {2, 0}}}}},
        {"square and one further forward",
         {"_bb_", "bgbb"},
         {},
         "[]",
         {{Type::FourSquareAndOne, {{0, 1}, {2, 1}, {1, 0}, {2, 0}, {3, 1}}}}},
        // The square (0,1) (1,1) (0,2) (1,2) with a third candy beside the
        // target on the far side, reached from either side of the square.
        {"square and one on the other side, both mirrors",
         {"_b_", "bgb", "bb_"},
         {},
         "[]",
         {{Type::FourSquareAndOne, {{1, 0}, {1, 2}, {0, 1}, {0, 2}, {2, 1}}},
          {Type::FourSquareAndOne, {{2, 1}, {0, 1}, {1, 2}, {0, 2}, {1, 0}}}}},
        {"T", {"_b_", "bgb", "_b_", "_b_"}, {}, "[]", {{Type::TShape, {{1, 0}, {1, 2}, {1, 3}, {2, 1}, {0, 1}}}}},
        {"L", {"_b__", "_gbb", "_b__", "_b__"}, {}, "[]", {{Type::LShape, {{1, 0}, {1, 2}, {1, 3}, {2, 1}, {3, 1}}}}},
        {"L and T at once",
         {"_b__", "bgbb", "_b__", "_b__"},
         {},
         "[]",
         {{Type::LT6, {{0, 1}, {2, 1}, {3, 1}, {1, 0}, {1, 2}, {1, 3}}},
          {Type::LT6, {{1, 0}, {1, 2}, {1, 3}, {2, 1}, {3, 1}, {0, 1}}}}},
        {"two power-ups beat a line of three", {"HBbgbb"}, {}, "[]", {{Type::PowerUpCombo, {{0, 0}, {1, 0}}}}},
        {"a line of four beats two power-ups",
         {"HB_bbgb", "_____b_"},
         {},
         "[]",
         {{Type::SingleLine4, {{5, 1}, {4, 0}, {3, 0}, {6, 0}}}}},
        {"a lone power-up when no swap makes anything", {"Hgb"}, {}, "[]", {{Type::PowerUp, {{0, 0}}}}},
        {"a line of three beats a lone power-up",
         {"Hbgbb"},
         {},
         "[]",
         {{Type::SingleLine3NotGoalColor, {{1, 0}, {3, 0}, {4, 0}}}}},
        {"two lines of three alike",
         {"bgbb", "ryrr"},
         {},
         "[]",
         {{Type::SingleLine3NotGoalColor, {{0, 0}, {2, 0}, {3, 0}}},
          {Type::SingleLine3NotGoalColor, {{0, 1}, {2, 1}, {3, 1}}}}},
        {"the goal colour's line of three",
         {"bgbb", "ryrr"},
         {},
         RedGoal(),
         {{Type::SingleLine3GoalColor, {{0, 1}, {2, 1}, {3, 1}}}}},
        // Swapping the last cell of row 0 with the first of row 1 would line
        // up three blues, and so would a scan east of (2, 0) that ran on into
        // row 1: neither is a move.
        {"a row's last cell is no neighbour of the next row's first", {"bbg", "b__"}, {}, "[]", {}},
        {"a scan stops at the end of its row", {"_bg", "bb_"}, {}, "[]", {}},
        {"ice keeps its candy from moving", {"bgbb"}, {"i..."}, "[]", {}},
        {"jelly keeps its candy out of the line", {"bgbb"}, {"...j"}, "[]", {}},
        {"an iced power-up is no hint", {"Hgb"}, {"i.."}, "[]", {}},
        {"honey lets its candy move",
         {"bgbb"},
         {"h..."},
         "[]",
         {{Type::SingleLine3NotGoalColor, {{0, 0}, {2, 0}, {3, 0}}}}},
    };
    return cases;
}

class MoveHint : public match3_test::ReusedBoardTest {
protected:
    static Cells CellsOf(const GameBoard::SuggestedMatchCandidate& candidate) {
        Cells cells;
        for (const Tile* tile : candidate.tiles) cells.emplace_back(tile->x, tile->y);
        return cells;
    }

    static engine::ui::Animator& AnimatorAt(GameBoard& b, int x, int y) {
        return *b.GetTile(x, y)->GetComponent<engine::ui::Animator>();
    }

    // The hint ring's opacity on the piece of (x, y).
    static float RingAt(GameBoard& b, int x, int y) {
        auto* ring = b.GetTile(x, y)->FindChild("Hint");
        return ring ? ring->GetComponent<engine::render::SpriteRenderer>()->color.a : -1;
    }

    static bool Highlighted(GameBoard& b, int x, int y) {
        return AnimatorAt(b, x, y).CurrentStateName() == "SuggestedMatch" && RingAt(b, x, y) > 0.5f;
    }
};

}  // namespace

TEST_F(MoveHint, RanksTheMovesOfFixedBoards) {
    for (const RankCase& c : RankCases()) {
        SCOPED_TRACE(c.name);
        GameBoard* b = Board(c.rows, c.obstacles, c.goals);
        ASSERT_NE(b, nullptr);
        const auto best = b->FindBestSuggestedMatches();
        ASSERT_EQ(best.size(), c.best.size());
        for (std::size_t i = 0; i < best.size(); ++i) {
            EXPECT_EQ(best[i].type, c.best[i].type) << "candidate " << i;
            EXPECT_EQ(CellsOf(best[i]), c.best[i].cells) << "candidate " << i;
        }
    }
}

TEST_F(MoveHint, AFinishedCandyGoalNoLongerCounts) {
    GameBoard* b = Board({"bgbb", "ryrr"}, {}, RedGoal());
    ASSERT_NE(b, nullptr);
    b->gameState->collectedCandies[CandyColor::Red] = 4;
    EXPECT_EQ(b->FindBestSuggestedMatches().front().type, Type::SingleLine3GoalColor);
    b->gameState->collectedCandies[CandyColor::Red] = 5;
    const auto best = b->FindBestSuggestedMatches();
    ASSERT_EQ(best.size(), 2u);
    EXPECT_EQ(best[0].type, Type::SingleLine3NotGoalColor);
    EXPECT_EQ(best[1].type, Type::SingleLine3NotGoalColor);
}

TEST_F(MoveHint, RanksFollowTheKinds) {
    const std::vector<std::pair<Type, int>> ranks = {
        {Type::NoMatch, -1},
        {Type::PowerUp, 0},
        {Type::SingleLine3NotGoalColor, 1},
        {Type::SingleLine3GoalColor, 2},
        {Type::PowerUpCombo, 3},
        {Type::SingleLine4, 4},
        {Type::FourSquare, 5},
        {Type::FourSquareAndOne, 5},
        {Type::LShape, 6},
        {Type::TShape, 6},
        {Type::LT6, 7},
        {Type::SingleLine5, 8},
    };
    for (const auto& [type, rank] : ranks)
        EXPECT_EQ(GameBoard::SuggestedMatchRank(type), rank) << static_cast<int>(type);
}

TEST_F(MoveHint, ShowsOneSecondAfterTheBoardIsStill) {
    GameBoard* b = Board({"bgbb", "g_g_"});
    ASSERT_NE(b, nullptr);
    b->StartGame();
    RunSeconds(1.0 - 2 * FrameStep);
    EXPECT_TRUE(b->suggestedMatch.empty());
    RunSeconds(3 * FrameStep);
    ASSERT_EQ(b->suggestedMatch.size(), 3u);
    EXPECT_EQ(b->suggestedMatch[0], b->GetTile(0, 0));
    for (auto [x, y] : Cells{{0, 0}, {2, 0}, {3, 0}}) EXPECT_TRUE(Highlighted(*b, x, y)) << x << "," << y;
    EXPECT_FALSE(Highlighted(*b, 1, 0));
    EXPECT_FLOAT_EQ(RingAt(*b, 1, 0), 0.0f);
}

// Whatever the input, the highlighted pieces go back to rest at once.
TEST_F(MoveHint, AnyInputClearsTheHighlight) {
    const std::vector<std::pair<const char*, void (*)(GameBoard&)>> inputs = {
        {"a pointer on the board", [](GameBoard& b) { b.ClearSuggestedMatch(); }},
        {"a move", [](GameBoard& b) { b.PerformMove(); }},
        {"booster mode", [](GameBoard& b) { b.StopHint(); }},
        {"a settle", [](GameBoard& b) { b.ApplyGravity(); }},
    };
    for (const auto& [name, input] : inputs) {
        SCOPED_TRACE(name);
        GameBoard* b = Board({"bgbb", "g_g_"});
        ASSERT_NE(b, nullptr);
        b->HighlightRandomMatch();
        halvorn_test::RunFrames(2);
        ASSERT_TRUE(Highlighted(*b, 0, 0));
        input(*b);
        EXPECT_TRUE(b->suggestedMatch.empty());
        halvorn_test::RunFrames(2);
        for (auto [x, y] : Cells{{0, 0}, {2, 0}, {3, 0}}) {
            EXPECT_EQ(AnimatorAt(*b, x, y).CurrentStateName(), "Idle") << x << "," << y;
            EXPECT_FLOAT_EQ(RingAt(*b, x, y), 0.0f) << x << "," << y;
        }
    }
}

TEST_F(MoveHint, AMoveStopsTheWaitingHint) {
    GameBoard* b = Board({"bgbb", "g_g_"});
    ASSERT_NE(b, nullptr);
    b->StartGame();
    RunSeconds(0.5);
    b->PerformMove();
    RunSeconds(2.0);
    EXPECT_TRUE(b->suggestedMatch.empty());
    EXPECT_FALSE(b->suggestedMatchCoroutine.IsRunning());
}

// A highlight cleared and shown again in one frame, or twice over, leaves no
// trigger behind that would end the next highlight early.
TEST_F(MoveHint, TriggersLeftOverNeverEndALaterHighlight) {
    GameBoard* b = Board({"bgbb", "g_g_"});
    ASSERT_NE(b, nullptr);
    b->ClearSuggestedMatch();
    b->suggestedMatch = {b->GetTile(0, 0)};
    b->ClearSuggestedMatch();  // "Reset" on a piece at rest
    halvorn_test::RunFrames(2);
    b->HighlightRandomMatch();
    b->HighlightRandomMatch();  // "Reset" and "SuggestedMatch" set in the same frame
    RunSeconds(2.0);
    EXPECT_TRUE(Highlighted(*b, 0, 0));
    b->HighlightRandomMatch();
    RunSeconds(2.0);
    EXPECT_TRUE(Highlighted(*b, 0, 0));
    b->ClearSuggestedMatch();
    RunSeconds(2.0);
    EXPECT_FALSE(Highlighted(*b, 0, 0));
    EXPECT_FLOAT_EQ(RingAt(*b, 0, 0), 0.0f);
}

// A highlighted piece that leaves the board at once (a booster, say) goes
// back to its pool without its ring, so it never comes out of it ringed.
TEST_F(MoveHint, APiecePooledWhileShownLosesItsRing) {
    GameBoard* b = Board({"bgbb", "g_g_"});
    ASSERT_NE(b, nullptr);
    b->HighlightRandomMatch();
    RunSeconds(0.5);
    ASSERT_TRUE(Highlighted(*b, 2, 0));
    engine::SceneObject* piece = b->GetTile(2, 0);
    b->ReturnTileToPool(piece);
    EXPECT_FLOAT_EQ(piece->FindChild("Hint")->GetComponent<engine::render::SpriteRenderer>()->color.a, 0.0f);
    EXPECT_NE(piece->GetComponent<engine::ui::Animator>()->CurrentStateName(), "SuggestedMatch");
}

TEST_F(MoveHint, PicksAmongTheBestAtRandom) {
    GameBoard* b = Board({"bgbb", "ryrr"});
    ASSERT_NE(b, nullptr);
    std::vector<int> seen(2, 0);
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        engine::Random::SeedForTests(seed);
        b->HighlightRandomMatch();
        ASSERT_EQ(b->suggestedMatch.size(), 3u);
        ++seen[b->suggestedMatch[0] == b->GetTile(0, 0) ? 0 : 1];
        EXPECT_TRUE(b->suggestedMatch[0] == b->GetTile(0, 0) || b->suggestedMatch[0] == b->GetTile(0, 1));
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
}

TEST(ListShuffle, ShortListsStayAsTheyAre) {
    std::vector<int> empty;
    Cobbleton::Core::ListShuffle::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<int> one{7};
    Cobbleton::Core::ListShuffle::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
}

// The matches that survive on one board, merged and dropped by priority, in
// the order resolution works through them.
#include <gtest/gtest.h>

#include "MatchBoardFixture.h"
#include "match3/board/Obstacle.h"
#include "match3/matches/MatchPriority.h"

using namespace Cobbleton::Game::Common;

namespace {

struct PriorityCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> expected;
};

class MatchPriorityTest : public match3_test::MatchBoardTest {
protected:
    Match Of(std::initializer_list<engine::SceneObject*> tiles) {
        Match match;
        for (auto* tile : tiles) match.AddTile(tile);
        return match;
    }
};

}  // namespace

TEST_F(MatchPriorityTest, OverlappingShapesMergeOrDropByPriority) {
    const PriorityCase cases[] = {
        {"a 3x3 block leaves one T of all nine tiles",
         {"rrr", "rrr", "rrr"},
         {"T 1,0 0,0 2,0 1,1 1,2 0,1 2,1 0,2 2,2"}},
        {"a plus of five leaves both lines, sharing the centre",
         {".r.", "rrr", ".r."},
         {"H 0,1 1,1 2,1", "V 1,0 1,1 1,2"}},
        // The lines of five come first and drop every T of the cross, so the
        // two long lines stay, sharing the centre.
        {"a plus of nine leaves the two lines of five",
         {"..r..", "..r..", "rrrrr", "..r..", "..r.."},
         {"H 0,2 1,2 2,2 3,2 4,2", "V 2,0 2,1 2,2 2,3 2,4"}},
        {"a line of five absorbs a crossing line of three",
         {"..r..", "rrrrr", "..r.."},
         {"H 0,1 1,1 2,1 3,1 4,1 2,0 2,2"}},
        {"a column of five absorbs a crossing row of three",
         {"r..", "r..", "rrr", "r..", "r.."},
         {"V 0,0 0,1 0,2 0,3 0,4 1,2 2,2"}},
        {"crossing lines of four make T shapes that merge",
         {".r..", "rrrr", ".r..", ".r.."},
         {"T 1,1 2,1 3,1 1,0 1,2 1,3 0,1"}},
        {"an L drops its lines", {"rrr", "r..", "r.."}, {"L 0,0 1,0 2,0 0,1 0,2"}},
        {"an L of four by three", {"rrrr", "r...", "r..."}, {"L 0,0 1,0 2,0 0,1 0,2 3,0"}},
        {"a square absorbs a line of three", {"rrr", "rr."}, {"S 0,0 0,1 1,0 1,1 2,0"}},
        {"a line of four drops a square", {"rrrr", "rr.."}, {"H 0,0 1,0 2,0 3,0"}},
        {"separate shapes in resolution order",
         {"bbb.r.", "....r.", "gg..r.", "gg..r.", "......", "yyyy.."},
         {"H 0,5 1,5 2,5 3,5", "V 4,0 4,1 4,2 4,3", "S 0,2 0,3 1,2 1,3", "H 0,0 1,0 2,0"}},
        {"a board without candies", {"HB#", "MUe"}, {}},
    };
    for (const PriorityCase& c : cases) {
        SCOPED_TRACE(c.name);
        Board(c.rows);
        EXPECT_EQ(Describe(MatchPriority::GetAllValidMatches(*board)), c.expected);
    }
}

TEST_F(MatchPriorityTest, ACandyUnderJellyIsInNoMatch) {
    Board({"rrrr", "rr..", "r..."});
    Cover<Jelly>(1, 0);
    // Without (1, 0) the row, the square and the L it would give are gone; the column stays.
    EXPECT_EQ(Describe(MatchPriority::GetAllValidMatches(*board)), (std::vector<std::string>{"V 0,0 0,1 0,2"}));
}

TEST_F(MatchPriorityTest, AbsorbingMergesIntoEveryOverlapAndRemovesEachMatchOnce) {
    Board({"rgby"});
    auto* a = board->GetTile(0, 0);
    auto* b = board->GetTile(1, 0);
    auto* c = board->GetTile(2, 0);
    auto* d = board->GetTile(3, 0);
    std::vector<Match> absorbed{Of({a, b}), Of({d}), Of({b, c})};
    std::vector<Match> absorbing{Of({b}), Of({a})};
    MatchPriority::UnionMatchesThatOverlap(absorbed, absorbing);
    EXPECT_EQ(Describe(absorbing), (std::vector<std::string>{"H 1,0 0,0 2,0", "H 0,0 1,0"}));
    EXPECT_EQ(Describe(absorbed), (std::vector<std::string>{"H 3,0"}));

    // Within one list, each match takes in the later ones it overlaps as they
    // were before its own merge, even one that an earlier match took in.
    std::vector<Match> shapes{Of({a, b}), Of({b, c}), Of({c, d})};
    MatchPriority::UnionMatchesThatOverlap(shapes, shapes);
    EXPECT_EQ(Describe(shapes), (std::vector<std::string>{"H 0,0 1,0 2,0"}));

    std::vector<Match> dropped{Of({a}), Of({c}), Of({d, b})};
    MatchPriority::RemoveMatchesThatOverlap(dropped, {Of({b, c})});
    EXPECT_EQ(Describe(dropped), (std::vector<std::string>{"H 0,0"}));
}

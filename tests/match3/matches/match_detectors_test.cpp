// Each detector on its own, over small boards: which shapes it finds, each
// once, with its tiles in the order resolution explodes them.
#include <gtest/gtest.h>

#include "MatchBoardFixture.h"
#include "match3/board/Obstacle.h"
#include "match3/matches/MatchDetector.h"
#include "match3/matches/MatchPriority.h"

using namespace Cobbleton::Game::Common;

namespace {

// One row of the table below. The detector is held by reference as a MatchDetector, so rows for
// different detectors fit in one array; it refers to a static member of MatchPriority, which
// outlives the table.
struct DetectorCase {
    const char* name;
    const MatchDetector& detector;
    // The first string is y = 0 and its first character x = 0, so y grows down the list.
    std::vector<std::string> rows;
    // Compared as a whole, so the order of the matches and of the tiles within each counts; an
    // empty list means that nothing may be found.
    std::vector<std::string> expected;
};

class MatchDetectors : public match3_test::MatchBoardTest {};

}  // namespace

// Each detector runs alone, without the merging and dropping of MatchPriority, so overlapping
// shapes stay separate, as the four T shapes of the 3x3 block show. An L or T lists its smallest
// form first and then the tiles of its grown arms: an L with its corner at (0, 0) gives 1,0 2,0
// along the row, 0,1 0,2 along the column, and only then 3,0 when its row arm is four long.
TEST_F(MatchDetectors, FindEachShapeOnceWithItsTilesInOrder) {
    const MatchDetector& h = MatchPriority::horizontalMatchDetector;
    const MatchDetector& v = MatchPriority::verticalMatchDetector;
    const MatchDetector& square = MatchPriority::fourSquareMatchDetector;
    const MatchDetector& l = MatchPriority::lShapedMatchDetector;
    const MatchDetector& t = MatchPriority::tShapedMatchDetector;
    const DetectorCase cases[] = {
        {"three in a row", h, {"rrr"}, {"H 0,0 1,0 2,0"}},
        {"five in a row is one match", h, {"rrrrr"}, {"H 0,0 1,0 2,0 3,0 4,0"}},
        {"seven in a row is one match", h, {"rrrrrrr"}, {"H 0,0 1,0 2,0 3,0 4,0 5,0 6,0"}},
        {"two runs with a gap of one", h, {"rrrbrrr"}, {"H 0,0 1,0 2,0", "H 4,0 5,0 6,0"}},
        {"a run at the right edge", h, {"rrbrrr"}, {"H 3,0 4,0 5,0"}},
        {"rows in order", h, {"bbb", "rrr"}, {"H 0,0 1,0 2,0", "H 0,1 1,1 2,1"}},
        {"a hole, a block or a power-up breaks a run", h, {"rr#rrMrrHrr"}, {}},
        {"a row finder ignores columns", h, {"r", "r", "r"}, {}},
        {"four in a column", v, {"r", "r", "r", "r"}, {"V 0,0 0,1 0,2 0,3"}},
        {"columns in order", v, {"rb", "rb", "rb"}, {"V 0,0 0,1 0,2", "V 1,0 1,1 1,2"}},
        {"a run lower in its column", v, {"r", ".", "r", "r", "r"}, {"V 0,2 0,3 0,4"}},
        {"a square", square, {"rr", "rr"}, {"S 0,0 0,1 1,0 1,1"}},
        {"squares side by side", square, {"rrrr", "rrrr"}, {"S 0,0 0,1 1,0 1,1", "S 2,0 2,1 3,0 3,1"}},
        {"a row of three holds one square", square, {"rrr", "rrr"}, {"S 0,0 0,1 1,0 1,1"}},
        {"squares of neighbouring rows share tiles",
         square,
         {"rr", "rr", "rr"},
         {"S 0,0 0,1 1,0 1,1", "S 0,1 0,2 1,1 1,2"}},
        {"no square of two colours", square, {"rb", "rr"}, {}},
        {"L towards +x +y", l, {"rrr", "r..", "r.."}, {"L 0,0 1,0 2,0 0,1 0,2"}},
        {"L towards +x -y", l, {"r..", "r..", "rrr"}, {"L 0,2 1,2 2,2 0,1 0,0"}},
        {"L towards -x +y", l, {"rrr", "..r", "..r"}, {"L 2,0 1,0 0,0 2,1 2,2"}},
        {"L towards -x -y", l, {"..r", "..r", "rrr"}, {"L 2,2 1,2 0,2 2,1 2,0"}},
        {"L of four by three grows its row arm", l, {"rrrr", "r...", "r..."}, {"L 0,0 1,0 2,0 0,1 0,2 3,0"}},
        {"L of three by four grows its column arm", l, {"rrr", "r..", "r..", "r.."}, {"L 0,0 1,0 2,0 0,1 0,2 0,3"}},
        {"one corner, two orientations",
         l,
         {"rrrrr", "..r..", "..r.."},
         {"L 2,0 3,0 4,0 2,1 2,2", "L 2,0 1,0 0,0 2,1 2,2"}},
        {"T with its stem towards +x", t, {"r..", "rrr", "r.."}, {"T 0,1 1,1 2,1 0,0 0,2"}},
        {"T with its stem towards -x", t, {"..r", "rrr", "..r"}, {"T 0,1 1,1 2,1 2,0 2,2"}},
        {"T with its stem towards -y", t, {".r.", ".r.", "rrr"}, {"T 1,2 0,2 2,2 1,1 1,0"}},
        {"T with its stem towards +y", t, {"rrr", ".r.", ".r."}, {"T 1,0 0,0 2,0 1,1 1,2"}},
        {"T towards +x with every arm grown",
         t,
         {"r...", "r...", "rrrr", "r...", "r..."},
         {"T 0,2 1,2 2,2 0,1 0,3 3,2 0,0 0,4"}},
        {"T towards -x with every arm grown",
         t,
         {"...r", "...r", "rrrr", "...r", "...r"},
         {"T 1,2 2,2 3,2 3,1 3,3 0,2 3,0 3,4"}},
        {"T towards +y with every arm grown",
         t,
         {"rrrrr", "..r..", "..r..", "..r.."},
         {"T 2,0 1,0 3,0 2,1 2,2 0,0 4,0 2,3"}},
        {"a 3x3 block holds four T shapes",
         t,
         {"rrr", "rrr", "rrr"},
         {"T 1,0 0,0 2,0 1,1 1,2", "T 0,1 1,1 2,1 0,0 0,2", "T 0,1 1,1 2,1 2,0 2,2", "T 1,2 0,2 2,2 1,1 1,0"}},
    };
    for (const DetectorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Board(c.rows);
        // Describe finds a tile's cell by looking it up in the grid, so it must run before the
        // next case lays out its own board. EXPECT rather than ASSERT lets the later cases run
        // after a mismatch.
        EXPECT_EQ(Describe(c.detector.DetectMatches(*board)), c.expected);
    }
}

// Each row has one colour and one obstacle, and no column has three alike, so an obstacle shows
// its effect in its own row alone. The jelly at (1, 0) cuts the four reds into a run of one and a
// run of two, both too short for a match.
TEST_F(MatchDetectors, OnlyCandiesThatNoObstacleHoldsBackAreMatched) {
    Board({"rrrr", "bbbb", "gggg"});
    // Jelly keeps its candy out of matches; honey, ice and chains do not.
    Cover<Jelly>(1, 0, 3);
    Cover<Ice>(1, 1);
    Cover<Chain>(2, 2, 2);
    EXPECT_FALSE(MatchDetector::CanTileAtLocationBeMatched(*board, 1, 0, CandyColor::Red));
    EXPECT_TRUE(MatchDetector::CanTileAtLocationBeMatched(*board, 1, 1, CandyColor::Blue));
    EXPECT_FALSE(MatchDetector::CanTileAtLocationBeMatched(*board, 1, 1, CandyColor::Red));
    // Column 4 is one past the last of this four-wide board; a cell outside must be answered with
    // false.
    EXPECT_FALSE(MatchDetector::CanTileAtLocationBeMatched(*board, 4, 0, CandyColor::Red));
    EXPECT_EQ(Describe(MatchPriority::horizontalMatchDetector.DetectMatches(*board)),
              (std::vector<std::string>{"H 0,1 1,1 2,1 3,1", "H 0,2 1,2 2,2 3,2"}));

    // Power-ups, collectables and blocks have no candy part.
    Board({"HVBAXhMe"});
    // Asks for the colour values 0 to 5 on each of the eight pieces, so that a false cannot come
    // from having asked for the wrong colour.
    for (int x = 0; x < 8; ++x)
        for (int color = 0; color < 6; ++color)
            EXPECT_FALSE(MatchDetector::CanTileAtLocationBeMatched(*board, x, 0, static_cast<CandyColor>(color)));
}

// The swaps that would make a match, listed once per pair of neighbours, and
// the single-swap test behind them, which leaves the board as it found it.
#include <gtest/gtest.h>

#include "MatchBoardFixture.h"
#include "engine/random/Random.h"
#include "match3/board/GameBoardMatchLogic.h"
#include "match3/board/Obstacle.h"
#include "match3/pieces/Tile.h"

using namespace Cobbleton::Game::Common;

namespace {

struct Cell {
    int x;
    int y;
};

struct SwapCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<Cell> iced;
    std::vector<Cell> jellied;
    std::vector<std::string> expected;  // "x,y-x,y"
};

class PossibleSwaps : public match3_test::MatchBoardTest {
protected:
    std::vector<std::string> DescribeSwaps(const std::vector<GameBoard::Swap>& swaps) const {
        std::vector<std::string> texts;
        for (const auto& swap : swaps) texts.push_back(CellOf(swap.tileA) + "-" + CellOf(swap.tileB));
        return texts;
    }

    // Every pair of neighbours through GetSwapIfValid on the live grid, which
    // must come back exactly as it was, pieces' own cells included.
    std::vector<GameBoard::Swap> SwapsOneByOne() {
        const std::vector<GameBoard::TileObject> grid = board->tiles;
        std::vector<std::pair<int, int>> cells;
        for (auto* object : grid) {
            const Tile* piece = object ? object->GetComponent<Tile>() : nullptr;
            cells.emplace_back(piece ? piece->x : -9, piece ? piece->y : -9);
        }
        std::vector<GameBoard::Swap> swaps;
        const int w = board->level->width;
        const int h = board->level->height;
        auto tryPair = [&](int x, int y, int ox, int oy) {
            if (auto swap = GameBoardMatchLogic::GetSwapIfValid(*board, x, y, board->GetTile(x, y), ox, oy,
                                                                board->GetTile(ox, oy)))
                swaps.push_back(*swap);
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (x < w - 1) tryPair(x, y, x + 1, y);
                if (y < h - 1) tryPair(x, y, x, y + 1);
            }
        EXPECT_EQ(board->tiles, grid);
        for (std::size_t i = 0; i < grid.size(); ++i) {
            const Tile* piece = grid[i] ? grid[i]->GetComponent<Tile>() : nullptr;
            EXPECT_EQ(std::make_pair(piece ? piece->x : -9, piece ? piece->y : -9), cells[i]) << "cell " << i;
        }
        return swaps;
    }
};

}  // namespace

TEST_F(PossibleSwaps, ListEverySwapThatMakesAMatchOrUsesAPowerUp) {
    const SwapCase cases[] = {
        {"a swap along the row completes a line", {"rrbr"}, {}, {}, {"2,0-3,0"}},
        {"a swap across rows completes a line", {"rrg", "bbr"}, {}, {}, {"2,0-2,1"}},
        {"lines and a square made by swaps", {"rrb", "rgb", "bry"}, {}, {}, {"0,1-1,1", "1,1-1,2", "0,2-1,2"}},
        {"a power-up swaps with any neighbour", {"Hb", "gy"}, {}, {}, {"0,0-1,0", "0,0-0,1"}},
        {"not out of an iced cell or into one", {"Hb", "gy"}, {{1, 0}}, {}, {"0,0-0,1"}},
        {"not with a jellied piece, nor a line through it", {"rrbr"}, {}, {{0, 0}}, {}},
        {"a hole or a plain cell has nothing to swap", {"rb#r", "br.r"}, {}, {}, {}},
        {"a board of one cell", {"r"}, {}, {}, {}},
    };
    for (const SwapCase& c : cases) {
        SCOPED_TRACE(c.name);
        Board(c.rows);
        for (Cell cell : c.iced) Cover<Ice>(cell.x, cell.y);
        for (Cell cell : c.jellied) Cover<Jelly>(cell.x, cell.y);
        EXPECT_EQ(DescribeSwaps(GameBoardMatchLogic::DetectPossibleSwaps(*board)), c.expected);
        EXPECT_EQ(DescribeSwaps(SwapsOneByOne()), c.expected);
    }
}

TEST_F(PossibleSwaps, AFixedBoardWithoutAMoveHasNone) {
    ShippedLevel(6);
    ASSERT_EQ(board->level->id, 6);
    EXPECT_TRUE(GameBoardMatchLogic::DetectPossibleSwaps(*board).empty());
    EXPECT_TRUE(SwapsOneByOne().empty());
}

// The scan reads the board once and tries every swap on that reading; it must
// list exactly the swaps the one-by-one test finds on the grid, on boards with
// obstacles and power-ups too.
TEST_F(PossibleSwaps, TheScanAgreesWithTheSwapTestOnShippedLevels) {
    for (int level : {1, 2, 3, 4}) {
        ShippedLevel(level);
        for (int seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            engine::Random::SeedForTests(seed);
            board->SetupLevel();
            const auto scanned = DescribeSwaps(GameBoardMatchLogic::DetectPossibleSwaps(*board));
            EXPECT_EQ(scanned, DescribeSwaps(SwapsOneByOne()));
            EXPECT_FALSE(scanned.empty());
        }
    }
}

TEST_F(PossibleSwaps, LinesAndSquaresThroughOneCell) {
    Board({"rrr", "rrr", "rrb"});
    // The first square tried is towards (+x, +y), then (-x, +y), (+x, -y), (-x, -y);
    // the cell itself is not in the answer.
    EXPECT_EQ(Describe(GameBoardMatchLogic::GetFourSquareMatch(*board, 0, 0)), "H 1,0 0,1 1,1");
    EXPECT_EQ(Describe(GameBoardMatchLogic::GetFourSquareMatch(*board, 2, 0)), "H 1,0 2,1 1,1");
    EXPECT_EQ(Describe(GameBoardMatchLogic::GetFourSquareMatch(*board, 1, 2)), "H 0,2 1,1 0,1");
    EXPECT_TRUE(GameBoardMatchLogic::GetFourSquareMatch(*board, 2, 2).tiles.empty());
    EXPECT_TRUE(GameBoardMatchLogic::HasHorizontalMatch(*board, 1, 0));
    EXPECT_FALSE(GameBoardMatchLogic::HasHorizontalMatch(*board, 1, 2));
    EXPECT_TRUE(GameBoardMatchLogic::HasVerticalMatch(*board, 0, 2));
    EXPECT_FALSE(GameBoardMatchLogic::HasVerticalMatch(*board, 2, 2));
    EXPECT_FALSE(GameBoardMatchLogic::HasMatch(*board, 2, 2));
    EXPECT_FALSE(GameBoardMatchLogic::HasMatch(*board, 5, 5));

    // A jellied corner takes its square with it, and the first square left is given.
    Cover<Jelly>(1, 1);
    EXPECT_TRUE(GameBoardMatchLogic::GetFourSquareMatch(*board, 1, 1).tiles.empty());
    EXPECT_TRUE(GameBoardMatchLogic::GetFourSquareMatch(*board, 0, 0).tiles.empty());
    EXPECT_FALSE(GameBoardMatchLogic::HasMatch(*board, 1, 2));
    EXPECT_TRUE(GameBoardMatchLogic::HasMatch(*board, 0, 2));
}

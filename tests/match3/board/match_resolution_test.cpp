// The resolution pass on small boards, on the virtual clock: which power-up a
// match earns and in which cell, when it appears, the cap of five a pass, a
// match that holds a power-up, chained tiles, and the merge's bookkeeping,
// which must finish even for the target cell's candy that went back to its
// pool before its animation ended; and a settle that drops pieces into a new
// match, which runs a cascade before input comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "../PieceBoardFixture.h"
#include "../SoundFixture.h"
#include "engine/audio/Audio.h"
#include "engine/random/Random.h"
#include "halvorn_test/LogCapture.h"
#include "match3/board/GameBoard.h"
#include "match3/board/detail/BoardTiming.h"
#include "match3/matches/MatchPriority.h"
#include "match3/pieces/Tile.h"
#include "match3/pools/VFXTimingManager.h"

using namespace Cobbleton::Game::Common;

namespace {

class Resolution : public match3_test::ReusedBoardTest {
protected:
    static const VFXTimingManager& Timing() { return detail::BoardTiming(); }

    // The board as text: candies by colour initial, H V B A X for the
    // power-ups, e for an empty block, . for nothing, ? for anything else.
    std::vector<std::string> Picture() const {
        std::vector<std::string> rows;
        for (int y = 0; y < board->level->height; ++y) {
            std::string row;
            for (int x = 0; x < board->level->width; ++x) row += CellChar(board->GetTile(x, y));
            rows.push_back(row);
        }
        return rows;
    }

    static char CellChar(const engine::SceneObject* object) {
        if (!object) return '.';
        if (auto* rocket = object->GetComponent<UniversalRocket>())
            return rocket->direction == UniversalRocketDirection::Horizontal ? 'H' : 'V';
        if (object->GetComponent<UniversalBomb>()) return 'B';
        if (object->GetComponent<Airplane>()) return 'A';
        if (object->GetComponent<ColorBomb>()) return 'X';
        if (object->GetComponent<EmptyBlock>()) return 'e';
        if (auto* candy = object->GetComponent<Candy>()) return "bgopry"[static_cast<int>(candy->color)];
        return '?';
    }

    // The player dragged the piece of (x, y) in a swap along `direction`.
    void Dragged(int x, int y, GameBoard::SwapDirection direction) {
        board->lastSelectedTile = board->GetTile(x, y);
        board->lastSelectedTileX = x;
        board->lastSelectedTileY = y;
        board->swapDirection = direction;
    }

    // Keeps the settle that follows the pass from starting, so a picture shows
    // what the pass left and not the refill.
    static void HoldTheSettle() { VFXTimingManager::instance()->delayBeforeApplyGravity = 1000; }

    int Counted(CandyColor color) const { return board->gameState->collectedCandies.at(color); }
};

struct PowerupCase {
    const char* name;
    std::vector<std::string> rows;
    int dragX, dragY;
    GameBoard::SwapDirection direction;
    std::vector<std::string> expected;
};

}  // namespace

TEST_F(Resolution, EachShapeMergesIntoItsPowerupInTheDraggedPiecesCell) {
    using D = GameBoard::SwapDirection;
    const PowerupCase cases[] = {
        {"four in a row", {"rrrr"}, 2, 0, D::Horizontal, {"eeHe"}},
        {"four in a column after a horizontal swap", {"r", "r", "r", "r"}, 0, 1, D::Horizontal, {"e", "H", "e", "e"}},
        {"four in a column after a vertical swap", {"r", "r", "r", "r"}, 0, 1, D::Vertical, {"e", "V", "e", "e"}},
        {"five in a row", {"rrrrr"}, 2, 0, D::Horizontal, {"eeXee"}},
        {"a T", {"rrr", ".r.", ".r."}, 1, 0, D::Vertical, {"eBe", ".e.", ".e."}},
        {"an L", {"rrr", "r..", "r.."}, 0, 0, D::Horizontal, {"Bee", "e..", "e.."}},
        {"a square", {"rr", "rr"}, 1, 1, D::Horizontal, {"ee", "eA"}},
        {"a square with a line of three", {"rrr", "rr."}, 2, 0, D::Horizontal, {"eeA", "ee."}},
        {"three explode", {"rrr"}, 1, 0, D::Horizontal, {"eee"}},
    };
    for (const PowerupCase& c : cases) {
        SCOPED_TRACE(c.name);
        board = Board(c.rows);
        ASSERT_NE(board, nullptr);
        HoldTheSettle();
        Dragged(c.dragX, c.dragY, c.direction);
        const auto start = Picture();
        GameBoard::TileObject dragged = board->lastSelectedTile;
        const auto at = [&](const std::vector<std::string>& picture) {
            return picture[static_cast<std::size_t>(c.dragY)][static_cast<std::size_t>(c.dragX)];
        };
        board->StartCoroutine(board->HandleMatches(true));
        if (std::string("HVBAX").find(at(c.expected)) != std::string::npos) {
            // The power-up takes the cell once the merge has had its time.
            const double appears = Timing().delayBeforeCrush + Timing().delayAfterMergeAndScale;
            RunSeconds(appears - 2 * FrameStep);
            EXPECT_EQ(at(Picture()), at(start));
            RunSeconds(6 * FrameStep);
            EXPECT_EQ(at(Picture()), at(c.expected));
            // The dragged candy is back in its pool while its merge still runs.
            EXPECT_FALSE(dragged->ActiveSelf());
            EXPECT_TRUE(board->tilesProcessingMerge.contains(dragged));
        }
        RunSeconds(1.0);
        EXPECT_EQ(Picture(), c.expected);
        EXPECT_TRUE(board->tilesProcessingMerge.empty());
        // Merged candies count for the goals as exploded ones do, each once.
        int red = 0;
        for (const auto& row : c.rows) red += static_cast<int>(std::count(row.begin(), row.end(), 'r'));
        EXPECT_EQ(Counted(CandyColor::Red), red);
        EXPECT_EQ(board->lastSelectedTile, nullptr);
        EXPECT_EQ(board->consecutiveCascades, 0);
    }
}

TEST_F(Resolution, TheOtherSwappedPieceOrARandomCellTakesThePowerup) {
    board = Board({"rrrr", "gbgb"});
    ASSERT_NE(board, nullptr);
    HoldTheSettle();
    board->lastSelectedTile = board->GetTile(0, 1);  // not in the match
    board->lastOtherSelectedTile = board->GetTile(1, 0);
    board->lastOtherSelectedTileX = 1;
    board->lastOtherSelectedTileY = 0;
    board->swapDirection = GameBoard::SwapDirection::Horizontal;
    board->StartCoroutine(board->HandleMatches(true));
    RunSeconds(1.0);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"eHee", "gbgb"}));

    // In a cascade nobody dragged: a random cell of the line, the rocket
    // still following the last swap's direction.
    std::vector<int> cells;
    for (int seed = 1; seed <= 12; ++seed) {
        board = Board({"r", "r", "r", "r"});
        ASSERT_NE(board, nullptr);
        board->swapDirection = GameBoard::SwapDirection::Vertical;
        board->consecutiveCascades = 2;
        engine::Random::SeedForTests(seed);
        board->StartCoroutine(board->HandleMatches(false));
        RunSeconds(1.0);
        const auto picture = Picture();
        std::string column;
        for (const auto& row : picture) column += row;
        ASSERT_EQ(std::count(column.begin(), column.end(), 'V'), 1) << column;
        EXPECT_EQ(std::count(column.begin(), column.end(), 'e'), 3) << column;
        cells.push_back(static_cast<int>(column.find('V')));
        EXPECT_EQ(board->consecutiveCascades, 3);
    }
    std::sort(cells.begin(), cells.end());
    EXPECT_GT(std::unique(cells.begin(), cells.end()) - cells.begin(), 1);
}

TEST_F(Resolution, APassMakesAtMostFivePowerups) {
    board = Board({"rr.rr.rr", "rr.rr.rr", "........", "rr.rr.rr", "rr.rr.rr"});
    ASSERT_NE(board, nullptr);
    HoldTheSettle();
    ASSERT_EQ(MatchPriority::GetAllValidMatches(*board).size(), 6u);
    board->StartCoroutine(board->HandleMatches(false));
    RunSeconds(3.0);
    const auto picture = Picture();
    // The squares in resolution order, by their top-left cells; the sixth explodes.
    const int corners[6][2] = {{0, 0}, {3, 0}, {6, 0}, {0, 3}, {3, 3}, {6, 3}};
    for (int i = 0; i < 6; ++i) {
        std::string cells;
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                cells +=
                    picture[static_cast<std::size_t>(corners[i][1] + dy)][static_cast<std::size_t>(corners[i][0] + dx)];
        std::sort(cells.begin(), cells.end());
        EXPECT_EQ(cells, i < 5 ? "Aeee" : "eeee") << "square " << i;
    }
    EXPECT_TRUE(board->tilesProcessingMerge.empty());
}

TEST_F(Resolution, AMatchHoldingAPowerupDetonatesItAndMakesNone) {
    board = Board({"Hrrr", "....", "rr..", "rr.."});
    ASSERT_NE(board, nullptr);
    HoldTheSettle();
    auto* rocket = board->GetTile(0, 0);
    Match line;
    line.type = MatchType::Horizontal;
    for (int x = 0; x < 4; ++x) line.AddTile(board->GetTile(x, 0));
    Match square;
    square.type = MatchType::FourSquare;
    for (auto [x, y] : {std::pair{0, 2}, {0, 3}, {1, 2}, {1, 3}}) square.AddTile(board->GetTile(x, y));
    Dragged(1, 0, GameBoard::SwapDirection::Horizontal);
    board->StartCoroutine(board->ExplodeOrMergeMatches({line, square}, true));
    RunSeconds(FrameStep * 2);
    // Both went off in the pass's first frame; the rocket is exploding.
    EXPECT_EQ(Picture(), (std::vector<std::string>{"eeee", "....", "ee..", "ee.."}));
    EXPECT_TRUE(board->tilesProcessingExplosionCoroutine.contains(rocket));
    RunSeconds(2.0);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"eeee", "....", "ee..", "ee.."}));
    EXPECT_EQ(Counted(CandyColor::Red), 7);
}

TEST_F(Resolution, AChainedTileKeepsItsCellWhileTheRestMerge) {
    board = Board({"rrr", ".r.", ".r."}, {"L.."});
    ASSERT_NE(board, nullptr);
    HoldTheSettle();
    Dragged(1, 0, GameBoard::SwapDirection::Vertical);
    board->StartCoroutine(board->HandleMatches(true));
    RunSeconds(1.0);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"rBe", ".e.", ".e."}));
    ASSERT_NE(board->GetObstacle(0), nullptr);
    EXPECT_EQ(board->GetObstacle(0)->obstacleCount, 1);
    EXPECT_EQ(Counted(CandyColor::Red), 4);
}

TEST_F(Resolution, AnIllegalTargetLeavesTheMatchOnTheBoard) {
    board = Board({"rrrr"});
    ASSERT_NE(board, nullptr);
    // The settle would find the line still there and resolve it as a cascade.
    HoldTheSettle();
    halvorn_test::ExpectError("Error: illegal target position to create a powerup. ");
    Dragged(1, 0, GameBoard::SwapDirection::Horizontal);
    board->lastSelectedTileX = -1;  // a recorded cell off the board
    board->StartCoroutine(board->HandleMatches(true));
    RunSeconds(1.0);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"rrrr"}));
    EXPECT_EQ(Counted(CandyColor::Red), 0);
}

TEST_F(Resolution, CascadeMatchesThatShareTilesEachMakeTheirPowerupInACellOfTheirOwn) {
    struct SharedCase {
        const char* name;
        std::vector<std::string> rows;
        std::string made;  // the power-ups the pass leaves, sorted
        int empties;
    };
    const SharedCase cases[] = {
        // Two squares of one block, each holding all six tiles: the first
        // takes them all, the second has nothing left to merge.
        {"two squares of one 2x3 block", {"rr", "rr", "rr"}, "A", 5},
        // A row and a column of five that share their middle tile.
        {"crossing lines of five", {"bgrbg", "yoryo", "rrrrr", "gbrgb", "oyroy"}, "XX", 7},
    };
    for (const SharedCase& c : cases) {
        // The cascade's cell is random: each seed a different one.
        for (int seed = 1; seed <= 10; ++seed) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            board = Board(c.rows);
            ASSERT_NE(board, nullptr);
            HoldTheSettle();
            engine::Random::SeedForTests(static_cast<std::uint64_t>(seed));
            board->StartCoroutine(board->HandleMatches(false));
            RunSeconds(2.0);
            std::string made;
            int empties = 0;
            for (const auto& row : Picture())
                for (char cell : row) {
                    if (std::string("HVBAX").find(cell) != std::string::npos) made += cell;
                    empties += cell == 'e';
                }
            std::sort(made.begin(), made.end());
            EXPECT_EQ(made, c.made);
            EXPECT_EQ(empties, c.empties);
            EXPECT_TRUE(board->tilesProcessingMerge.empty());
            // The shared tile counts once, like every other merged candy.
            int red = 0;
            for (const auto& row : c.rows) red += static_cast<int>(std::count(row.begin(), row.end(), 'r'));
            EXPECT_EQ(Counted(CandyColor::Red), red);
            if (c.made == "XX") {
                // One bomb on the row, the other on the column, off the shared cell.
                const auto picture = Picture();
                int onRow = 0, onColumn = 0;
                for (int i = 0; i < 5; ++i) {
                    onRow += picture[2][static_cast<std::size_t>(i)] == 'X';
                    onColumn += picture[static_cast<std::size_t>(i)][2] == 'X';
                }
                EXPECT_GE(onRow, 1);
                EXPECT_GE(onColumn, 1);
                EXPECT_EQ(onRow + onColumn - (picture[2][2] == 'X'), 2);
            }
        }
    }
}

TEST_F(Resolution, SeededSettlesCascadeWithoutLosingAPowerupsCell) {
    // Boards and refills on which a cascade made two power-up matches sharing
    // a tile, and the second one drew that tile, merged away already.
    for (int seed : {3, 27}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        engine::Random::SeedForTests(static_cast<std::uint64_t>(seed));
        board = Board(std::vector<std::string>(8, "cccccccc"));
        ASSERT_NE(board, nullptr);
        // Rounds of a cleared band of three rows and of three columns, each
        // settled to its end.
        for (int round = 0; round < 4; ++round) {
            const int cx = engine::Random::Range(6), cy = engine::Random::Range(6);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    if ((y >= cy && y < cy + 3) || (x >= cx && x < cx + 3)) {
                        board->ReturnTileToPool(board->GetTile(x, y));
                        board->CreateEmptyBlock(x, y);
                    }
            board->ApplyGravity();
            int frames = 0;
            while (board->inputLocked && frames++ < 64 * 120) halvorn_test::RunFrames(1);
            ASSERT_FALSE(board->inputLocked);
            EXPECT_TRUE(MatchPriority::GetAllValidMatches(*board).empty());
            EXPECT_TRUE(board->tilesProcessingMerge.empty());
            for (const auto& row : Picture()) EXPECT_EQ(row.find_first_of("e.?"), std::string::npos) << row;
        }
    }
}

TEST_F(Resolution, APassWithoutMatchesEndsAtOnce) {
    board = Board({"rgb"});
    ASSERT_NE(board, nullptr);
    Dragged(0, 0, GameBoard::SwapDirection::Horizontal);
    board->lastOtherSelectedTile = board->GetTile(1, 0);
    board->consecutiveCascades = 3;
    board->StartCoroutine(board->ExplodeOrMergeMatches({}, false));
    EXPECT_EQ(board->consecutiveCascades, 4);
    EXPECT_EQ(board->lastSelectedTile, nullptr);
    EXPECT_EQ(board->lastOtherSelectedTile, nullptr);
    board->StartCoroutine(board->HandleMatches(true));
    EXPECT_EQ(board->consecutiveCascades, 0);
}

TEST_F(Resolution, TheFirstTileDecidesTheMatchSound) {
    struct SoundCase {
        const char* name;
        std::string goals;
        const char* sound;
        float volume;
    };
    const SoundCase cases[] = {
        {"for an unfinished goal", "[" + Goal("CollectCandyGoal", R"("candyType": "Red", "amount": 5)") + "]",
         "TileMatchGoal", 0.75f},
        {"for no goal", "[]", "TileMatch", 0.85f},
    };
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        board = Board({"rrr"}, {}, c.goals);
        ASSERT_NE(board, nullptr);
        match3_test::TestSounds sounds({"TileMatchGoal", "TileMatch"});
        board->StartCoroutine(board->HandleMatches(true));
        RunSeconds(0.5);
        const auto& record = engine::audio::Audio::Record();
        ASSERT_EQ(record.size(), 1u);
        EXPECT_EQ(record[0].clip, c.sound);
        EXPECT_FLOAT_EQ(record[0].volume, c.volume);
        EXPECT_EQ(Counted(CandyColor::Red), 3);
        engine::audio::Audio::Reset();
    }
}

TEST_F(Resolution, ASettleThatDropsIntoAMatchRunsACascadeWithInputLocked) {
    // The green row goes; the red at the top falls onto the two reds below.
    board = Board({"rby", "ggg", "ryb", "rby"});
    ASSERT_NE(board, nullptr);
    engine::Random::SeedForTests(3);
    Dragged(1, 1, GameBoard::SwapDirection::Horizontal);
    board->StartCoroutine(board->HandleMatches(true));
    int frames = 0;
    while (!board->inputLocked && frames++ < 64) halvorn_test::RunFrames(1);
    ASSERT_TRUE(board->inputLocked);
    frames = 0;
    while (board->inputLocked && frames++ < 64 * 20) halvorn_test::RunFrames(1);
    ASSERT_FALSE(board->inputLocked);
    // Input comes back only with the last settle of the chain: nothing left to
    // match, explode, merge or fill.
    EXPECT_TRUE(MatchPriority::GetAllValidMatches(*board).empty());
    EXPECT_TRUE(board->tilesProcessingExplosionCoroutine.empty());
    EXPECT_TRUE(board->tilesProcessingMerge.empty());
    for (const auto& row : Picture()) EXPECT_EQ(row.find('e'), std::string::npos) << row;
    EXPECT_GE(board->consecutiveCascades, 1);
    EXPECT_GE(Counted(CandyColor::Red), 3);
    EXPECT_GE(Counted(CandyColor::Green), 3);
    RunSeconds(2.0);
    EXPECT_FALSE(board->inputLocked);
}

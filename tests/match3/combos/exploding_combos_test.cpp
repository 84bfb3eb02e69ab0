// The combos that clear patterns, rows and columns: which cell goes when, on
// the virtual clock, with delays that fall on whole frames; where the rockets
// of the bomb-and-rocket combo fly from; and that each combo ends by handing
// its object back and letting the board settle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ComboFixture.h"
#include "engine/random/Random.h"
#include "match3/pieces/Tile.h"
#include "match3/pools/TilePool.h"

using namespace Cobbleton::Game::Common;
using Cell = std::pair<int, int>;

namespace {

constexpr double kGap = 0.125;       // every wave gap
constexpr double kFrame = 1.0 / 64;  // the level scene's frame

// A 9 x 9 board of fixed candies that make no match, the pair in the middle row.
std::vector<std::string> BoardWith(const std::string& pair, int pairX) {
    std::vector<std::string> rows;
    const std::string colours = "rgby";
    for (int y = 0; y < 9; ++y) {
        std::string row;
        for (int x = 0; x < 9; ++x) row += colours[static_cast<std::size_t>((x + 2 * y) % 4)];
        rows.push_back(row);
    }
    rows[4].replace(static_cast<std::size_t>(pairX), 2, pair);
    return rows;
}

class ExplodingCombos : public match3_test::ComboTest {
protected:
    void SetUp() override {
        ComboTest::SetUp();
        engine::Random::SeedForTests(1);
        board = Board(BoardWith("cc", 3));
        ASSERT_NE(board, nullptr);
        Timing().explodePropagationDelay = {static_cast<float>(kGap)};
        Timing().delayBeforeRocketBombComboExplosion = 0.25f;
        Timing().delayBeforeLaunchingAfterSpawningRockets = 0.25f;
        Timing().delayBetweenHorizontalAndVerticaRockets = 1.0f;
        Timing().delayBeforeRocketFireCrackerComboExplosion = 0.25f;
    }

    // Every cell's explosion time is the expected one, to the frame; cells
    // not expected keep their pieces. The pair's own cells are left out.
    static void ExpectTimes(const std::map<Cell, double>& actual, const std::map<Cell, double>& expected,
                            std::initializer_list<Cell> pair) {
        for (const auto& [cell, time] : expected) {
            if (std::find(pair.begin(), pair.end(), cell) != pair.end()) continue;
            const auto found = actual.find(cell);
            ASSERT_NE(found, actual.end()) << "(" << cell.first << ", " << cell.second << ") never exploded";
            EXPECT_GE(found->second, time - 1e-9) << "(" << cell.first << ", " << cell.second << ")";
            EXPECT_LE(found->second, time + kFrame + 1e-9) << "(" << cell.first << ", " << cell.second << ")";
        }
        for (const auto& [cell, time] : actual)
            if (!expected.contains(cell) && std::find(pair.begin(), pair.end(), cell) == pair.end())
                ADD_FAILURE() << "(" << cell.first << ", " << cell.second << ") exploded at " << time;
    }

    void ExpectEndsAndSettles(Combo* combo) {
        EXPECT_TRUE(RunUntil([&] { return !combo->GetObject().ActiveSelf(); }, 4.0))
            << "the combo's object is back in its pool";
        EXPECT_TRUE(RunUntil([&] { return !board->inputLocked; }, 30.0)) << "the settle handed the board back";
        EXPECT_TRUE(board->tilesProcessingExplosionCoroutine.empty());
        for (int y = 0; y < board->level->height; ++y)
            for (int x = 0; x < board->level->width; ++x) {
                auto* object = board->GetTile(x, y);
                ASSERT_NE(object, nullptr);
                EXPECT_TRUE(object->ActiveSelf());
                EXPECT_FALSE(board->IsEmptyBlock(object)) << "the settle refilled (" << x << ", " << y << ")";
            }
    }

    GameBoard* board = nullptr;
};

// Wave w of a pattern goes w gaps after the combo's first wait.
std::map<Cell, double> PatternTimes(const std::vector<std::vector<int>>& pattern, Cell at, double firstWait) {
    std::map<Cell, double> times;
    const int half = static_cast<int>(pattern.size()) / 2;
    for (int i = 0; i < static_cast<int>(pattern.size()); ++i)
        for (int j = 0; j < static_cast<int>(pattern.size()); ++j) {
            const int w = pattern[i][j];
            const int x = at.first - half + j, y = at.second - half + i;
            if (w > 0 && x >= 0 && x < 9 && y >= 0 && y < 9) times[{x, y}] = firstWait + w * kGap;
        }
    return times;
}

struct PatternCase {
    const char* name;
    std::string pair;
    double firstWait;
    std::vector<std::vector<int>> pattern;
};

const PatternCase kPatterns[] = {
    {"TwoBombs",
     "BB",
     0.25,
     {{17, 17, 16, 15, 14, 13, 13},
      {17, 17, 16, 15, 14, 13, 13},
      {18, 18, 5, 4, 3, 12, 12},
      {19, 19, 6, 1, 2, 11, 11},
      {20, 20, 7, 8, 9, 10, 10},
      {21, 21, 22, 23, 24, 25, 26},
      {21, 21, 22, 23, 24, 25, 26}}},
    {"TwoAirplanes", "AA", 0.0, {{0, 0, 3, 0, 0}, {0, 3, 2, 3, 0}, {3, 2, 1, 2, 3}, {0, 3, 2, 3, 0}, {0, 0, 3, 0, 0}}},
};

TEST_F(ExplodingCombos, PatternCombosClearTheirCellsWaveByWaveAroundTheDroppedOnCell) {
    for (const PatternCase& c : kPatterns) {
        SCOPED_TRACE(c.name);
        board = Board(BoardWith(c.pair, 3));
        ASSERT_NE(board, nullptr);
        Combo* combo = StartCombo(*board, {3, 4}, {4, 4});
        ASSERT_NE(combo, nullptr);
        // Up to the last wave; the settle may start once it has gone.
        const auto expected = PatternTimes(c.pattern, {4, 4}, c.firstWait);
        double last = 0;
        for (const auto& [cell, time] : expected) last = std::max(last, time);
        ExpectTimes(ExplosionTimes(*board, last - kFrame),
                    [&] {
                        std::map<Cell, double> before;
                        for (const auto& [cell, time] : expected)
                            if (time < last) before[cell] = time;
                        return before;
                    }(),
                    {{3, 4}, {4, 4}});
        ExpectEndsAndSettles(combo);
    }
}

TEST_F(ExplodingCombos, TwoBombsTakeTwentySixGapsWithTheDefaultGap) {
    Timing().explodePropagationDelay.clear();  // 0.1 s between waves
    board = Board(BoardWith("BB", 3));
    StartCombo(*board, {3, 4}, {4, 4});
    // The last wave holds (5..6, 7..8) and goes 0.25 s plus 26 gaps in; allow a frame a wait.
    const auto times = ExplosionTimes(*board, 0.25 + 2.6 + 28 * kFrame);
    ASSERT_TRUE(times.contains({7, 7}));
    EXPECT_GE(times.at({7, 7}), 0.25 + 2.6 - 1e-9);
    ASSERT_TRUE(times.contains({3, 3}));  // the first ring: wave 5
    EXPECT_GE(times.at({3, 3}), 0.25 + 0.5 - 1e-9);
    EXPECT_LT(times.at({3, 3}), 0.25 + 0.6);
}

TEST_F(ExplodingCombos, BombOnAirplaneSendsThreeRowsThenASecondLaterThreeColumnsThroughTheAirplanesCell) {
    board = Board(BoardWith("BA", 3));
    // The bomb is dragged onto the airplane: everything centres on (4, 4).
    Combo* combo = StartCombo(*board, {3, 4}, {4, 4});
    ASSERT_NE(combo, nullptr);
    const int x = 4, y = 4;
    const double rows = 0.25 + 0.25;           // first wait, then the rockets' spawn
    const double columns = rows + 1.0 + 0.25;  // the pause, then the second spawn
    std::map<Cell, double> expected;
    for (int row = y - 1; row <= y + 1; ++row)
        for (int cx = 0; cx < 9; ++cx) expected[{cx, row}] = rows + (std::abs(cx - x) + 1) * kGap;
    for (int column = x - 1; column <= x + 1; ++column)
        for (int cy = 0; cy < 9; ++cy)
            if (std::abs(cy - y) > 1) expected[{column, cy}] = columns + (std::abs(cy - y) + 1) * kGap;
    const double last = columns + 5 * kGap;
    std::map<Cell, double> before;
    for (const auto& [cell, time] : expected)
        if (time < last) before[cell] = time;

    // The rockets fly from free positions beside the cell, never from the grid.
    auto rocketsOut = [&](UniversalRocketDirection direction) {
        std::vector<engine::Vector3> positions;
        for (auto* object : board->tilePool->GetUniversalRocketPool(direction)->Component::GetObject().Children())
            if (object->ActiveSelf() &&
                std::find(board->tiles.begin(), board->tiles.end(), object) == board->tiles.end())
                positions.push_back(object->Position());
        return positions;
    };
    auto cellPosition = [&](int cx, int cy) { return board->tilePositions[board->GetTileIndex(cx, cy)]; };
    auto expectAt = [](std::vector<engine::Vector3> positions, std::vector<engine::Vector3> cells) {
        ASSERT_EQ(positions.size(), cells.size());
        for (const auto& cell : cells) {
            const bool found = std::any_of(positions.begin(), positions.end(), [&](const engine::Vector3& p) {
                return std::abs(p.x - cell.x) < 1e-3f && std::abs(p.y - cell.y) < 1e-3f;
            });
            EXPECT_TRUE(found) << "no rocket at (" << cell.x << ", " << cell.y << ")";
        }
    };

    std::map<Cell, double> actual = ExplosionTimes(*board, 0.25 + 4 * kFrame);
    expectAt(rocketsOut(UniversalRocketDirection::Horizontal),
             {cellPosition(x, y - 1), cellPosition(x, y), cellPosition(x, y + 1)});
    EXPECT_TRUE(rocketsOut(UniversalRocketDirection::Vertical).empty());
    const double soFar = 0.25 + 4 * kFrame;
    for (const auto& [cell, time] : ExplosionTimes(*board, 1.5 + 4 * kFrame - soFar))
        actual.emplace(cell, time + soFar);
    expectAt(rocketsOut(UniversalRocketDirection::Vertical),
             {cellPosition(x - 1, y), cellPosition(x, y), cellPosition(x + 1, y)});
    const double later = 1.5 + 4 * kFrame;
    for (const auto& [cell, time] : ExplosionTimes(*board, last - kFrame - later)) actual.emplace(cell, time + later);
    ExpectTimes(actual, before, {{3, 4}, {4, 4}});
    ExpectEndsAndSettles(combo);
}

TEST_F(ExplodingCombos, ARocketPairInACornerClearsItsRowAndColumnToTheEdges) {
    board = Board({"VHrgb", "grbyg", "bygrb", "rgbyr", "ybrgb"});
    Combo* combo = StartCombo(*board, {1, 0}, {0, 0});
    ASSERT_NE(combo, nullptr);
    // The two rockets made in the corner go off together after the wait; row 0 and column 0 go outwards.
    std::map<Cell, double> expected;
    for (int k = 1; k < 5; ++k) {
        expected[{k, 0}] = 0.25 + k * kGap;
        expected[{0, k}] = 0.25 + k * kGap;
    }
    // The rockets stay on screen a while after their last wave, so the settle waits.
    const auto actual = ExplosionTimes(*board, 0.25 + 4 * kGap + 2 * kFrame);
    std::map<Cell, double> withoutCorner;
    for (const auto& [cell, time] : actual)
        if (cell != Cell{0, 0}) withoutCorner.emplace(cell, time);
    ExpectTimes(withoutCorner, expected, {{1, 0}});
    ExpectEndsAndSettles(combo);
}

}  // namespace

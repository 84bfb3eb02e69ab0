// The settle after pieces leave the board, on small fixture boards and the
// default timings: drops, diagonal slides, refills, collectables leaving at
// the bottom and the input lock. The clock runs 1/1200 s frames so that every
// timing of the settle (0.075 s, 0.1 s, 1/15 s, 0.05 s) falls within a frame
// of where it should.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "../PieceBoardFixture.h"
#include "../SoundFixture.h"
#include "engine/audio/Audio.h"
#include "engine/random/Random.h"
#include "halvorn_test/LogCapture.h"

namespace {

using Cobbleton::Game::Common::Collectable;
using Cobbleton::Game::Common::CollectableType;
using Cobbleton::Game::Common::GameBoard;
using Cobbleton::Game::Common::Tile;

class Gravity : public match3_test::PieceBoardTest {
protected:
    static constexpr int FramesPerSecond = 1200;

    void SetUp() override {
        PieceBoardTest::SetUp();
        engine::Application::Get().SetClock(std::make_unique<engine::VirtualClock>(1.0 / FramesPerSecond));
        engine::Random::SeedForTests(7);
    }

    // The piece leaves its cell as a match would leave it: an empty block in its place.
    static void Clear(GameBoard& board, int x, int y) {
        board.ReturnTileToPool(board.GetTile(x, y));
        board.CreateEmptyBlock(x, y);
    }

    // Starts a settle and counts time from it.
    void StartSettle(GameBoard& board) {
        _elapsedFrames = 0;
        board.ApplyGravity();
    }

    // Runs the frames up to `seconds` after the settle started.
    void RunTo(double seconds) {
        const int frame = static_cast<int>(std::lround(seconds * FramesPerSecond));
        if (frame > _elapsedFrames) halvorn_test::RunFrames(frame - _elapsedFrames);
        _elapsedFrames = std::max(frame, _elapsedFrames);
    }

    // Runs until input comes back (at most `limit` seconds).
    void SettleFully(GameBoard& board, double limit = 3.0) {
        for (int frames = 0; board.inputLocked && frames < limit * FramesPerSecond; frames += 12)
            halvorn_test::RunFrames(12);
        ASSERT_FALSE(board.inputLocked) << "the board never settled";
    }

    // One character a cell, row by row: e empty block, # nothing, U an
    // unbreakable block, . the piece that was there in `before`, * another piece.
    static std::vector<std::string> Layout(const GameBoard& board, const std::vector<GameBoard::TileObject>& before) {
        std::vector<std::string> rows;
        for (int y = 0; y < board.level->height; ++y) {
            std::string row;
            for (int x = 0; x < board.level->width; ++x) {
                GameBoard::TileObject object = board.GetTile(x, y);
                if (!object)
                    row += '#';
                else if (board.IsEmptyBlock(object))
                    row += 'e';
                else if (object->GetComponent<Cobbleton::Game::Common::Unbreakable>())
                    row += 'U';
                else
                    row += object == before[static_cast<std::size_t>(board.GetTileIndex(x, y))] ? '.' : '*';
            }
            rows.push_back(row);
        }
        return rows;
    }

    static float CellY(const GameBoard& board, int x, int y) {
        return board.tilePositions[static_cast<std::size_t>(board.GetTileIndex(x, y))].y;
    }

private:
    int _elapsedFrames = 0;
};

// A column whose three bottom cells were cleared: the two pieces above drop
// in one drop pass, a row at a time, and the three top cells fill in three
// refill passes 0.1 s apart.
TEST_F(Gravity, AColumnDropsRowByRowAndRefillsOnePassAtATime) {
    GameBoard* board = OpenBoard({"y", "g", "r", "b", "y"});
    ASSERT_NE(board, nullptr);
    GameBoard::TileObject top = board->GetTile(0, 0);
    GameBoard::TileObject second = board->GetTile(0, 1);
    for (int y = 2; y < 5; ++y) Clear(*board, 0, y);

    auto column = [&] {
        std::string cells;
        for (int y = 0; y < 5; ++y) {
            GameBoard::TileObject object = board->GetTile(0, y);
            cells += object == top ? 'A' : object == second ? 'B' : board->IsEmptyBlock(object) ? 'e' : 'n';
        }
        return cells;
    };

    StartSettle(*board);
    EXPECT_TRUE(board->inputLocked);
    // The bottom-most piece lands at once in the grid; the next row waits 0.075 s.
    struct Moment {
        double at;
        const char* column;
        bool locked;
    };
    const Moment timeline[] = {
        {0.0, "AeeeB", true},  {0.065, "AeeeB", true}, {0.085, "eeeAB", true}, {0.14, "eeeAB", true},
        {0.16, "eenAB", true}, {0.24, "eenAB", true},  {0.26, "ennAB", true},  {0.34, "ennAB", true},
        {0.36, "nnnAB", true}, {0.44, "nnnAB", true},  {0.46, "nnnAB", false},
    };
    for (const Moment& moment : timeline) {
        RunTo(moment.at);
        EXPECT_EQ(column(), moment.column) << "at " << moment.at << " s";
        EXPECT_EQ(board->inputLocked, moment.locked) << "at " << moment.at << " s";
    }
}

// The steps of a fall take 0.1 s, then 1/15 s, then 0.05 s each; a new piece
// starts one cell above the top row.
TEST_F(Gravity, PiecesFallStepByStepAndNewOnesComeFromAboveTheTopRow) {
    GameBoard* board = OpenBoard({"y", "g", "r", "b", "y"});
    ASSERT_NE(board, nullptr);
    GameBoard::TileObject falling = board->GetTile(0, 1);
    for (int y = 2; y < 5; ++y) Clear(*board, 0, y);
    StartSettle(*board);

    auto between = [&](double at, int fromRow, int toRow) {
        RunTo(at);
        const float y = falling->Position().y;
        EXPECT_LT(y, CellY(*board, 0, fromRow)) << "at " << at << " s";
        EXPECT_GT(y, CellY(*board, 0, toRow)) << "at " << at << " s";
    };
    between(0.05, 1, 2);  // first step: 0 to 0.1 s
    between(0.13, 2, 3);  // second: 0.1 to 0.1667 s
    between(0.19, 3, 4);  // third: 0.1667 to 0.2167 s
    RunTo(0.23);
    EXPECT_FLOAT_EQ(falling->Position().y, CellY(*board, 0, 4));

    // The first refill comes at 0.15 s into the column's lowest empty cell, (0, 2).
    RunTo(0.155);
    GameBoard::TileObject fresh = board->GetTile(0, 2);
    ASSERT_FALSE(board->IsEmptyBlock(fresh));
    EXPECT_GT(fresh->Position().y, CellY(*board, 0, 0));
    EXPECT_LE(fresh->Position().y, CellY(*board, 0, 0) + board->tileH);
    SettleFully(*board);
    EXPECT_FLOAT_EQ(fresh->Position().y, CellY(*board, 0, 2));
}

TEST_F(Gravity, AFallAcrossAHoleIsOneStep) {
    GameBoard* board = OpenBoard({"y", "#", "g"});
    ASSERT_NE(board, nullptr);
    GameBoard::TileObject falling = board->GetTile(0, 0);
    Clear(*board, 0, 2);
    StartSettle(*board);
    EXPECT_EQ(board->GetTile(0, 2), falling);
    RunTo(0.09);
    EXPECT_GT(falling->Position().y, CellY(*board, 0, 2));
    RunTo(0.11);
    EXPECT_FLOAT_EQ(falling->Position().y, CellY(*board, 0, 2));
    SettleFully(*board);
    EXPECT_EQ(board->GetTile(0, 1), nullptr) << "a hole is never filled";
    EXPECT_FALSE(board->IsEmptyBlock(board->GetTile(0, 0)));
}

struct SettleCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> obstacles;
    std::vector<std::pair<int, int>> cleared;
    std::vector<std::string> settled;  // see Layout
};

const SettleCase kSettleCases[] = {
    // The cell under the block fills by a slide from the left column, whose
    // own column then drops and refills; nothing comes down the block's column.
    {"UnderAnUnbreakableBlock", {"ccc", "cUc", "ccc"}, {}, {{1, 2}}, {"*..", "*U.", ".*."}},
    // A chain keeps its piece and shadows the cells under it: a slide from
    // the neighbour fills the lower one, and a new piece of the neighbour's
    // column slides into the upper one.
    {"UnderAChain", {"cc", "cc", "cc"}, {"l.", "..", ".."}, {{0, 1}, {0, 2}}, {".*", "**", "*."}},
    // A column blocked at its top has no way in: its cell stays empty.
    {"UnderABlockInTheTopRow", {"U", "c"}, {}, {{0, 1}}, {"U", "e"}},
    // Honey does not hold its piece.
    {"UnderHoney", {"c", "c"}, {"h", "."}, {{0, 1}}, {"*", "*"}},
    // Several cleared cells of one row fill column by column.
    {"AWholeRow", {"ccc", "ccc"}, {}, {{0, 1}, {1, 1}, {2, 1}}, {"***", "***"}},
};

class GravitySettles : public Gravity, public testing::WithParamInterface<SettleCase> {};

TEST_P(GravitySettles, FillWhatCanBeReached) {
    const SettleCase& c = GetParam();
    GameBoard* board = OpenBoard(c.rows, c.obstacles);
    ASSERT_NE(board, nullptr);
    const std::vector<GameBoard::TileObject> before = board->tiles;
    for (auto [x, y] : c.cleared) Clear(*board, x, y);
    StartSettle(*board);
    SettleFully(*board);
    EXPECT_EQ(Layout(*board, before), c.settled);
    // Every piece ends where its cell is.
    for (int y = 0; y < board->level->height; ++y)
        for (int x = 0; x < board->level->width; ++x)
            if (auto* tile = PieceAt<Tile>(*board, x, y)) {
                EXPECT_EQ(tile->x, x);
                EXPECT_EQ(tile->y, y);
                EXPECT_FLOAT_EQ(tile->GetObject().Position().y, CellY(*board, x, y));
            }
}

INSTANTIATE_TEST_SUITE_P(Gravity, GravitySettles, testing::ValuesIn(kSettleCases),
                         [](const testing::TestParamInfo<SettleCase>& param) { return std::string(param.param.name); });

// A piece with two equally good slides takes either side about half the time.
TEST_F(Gravity, EitherDiagonalIsTakenAboutHalfTheTime) {
    GameBoard* board = OpenBoard({"UcU", "cUc"});
    ASSERT_NE(board, nullptr);
    std::map<int, int> landings;
    constexpr int Settles = 200;
    for (int i = 0; i < Settles; ++i) {
        GameBoard::TileObject sliding = board->GetTile(1, 0);
        Clear(*board, 0, 1);
        Clear(*board, 2, 1);
        StartSettle(*board);
        SettleFully(*board);
        if (board->GetTile(0, 1) == sliding) ++landings[0];
        if (board->GetTile(2, 1) == sliding) ++landings[2];
        // The refill reached the other side by a slide of the column's new piece.
        ASSERT_FALSE(board->IsEmptyBlock(board->GetTile(0, 1)));
        ASSERT_FALSE(board->IsEmptyBlock(board->GetTile(2, 1)));
    }
    EXPECT_EQ(landings[0] + landings[2], Settles);
    EXPECT_GT(landings[0], Settles * 2 / 5);
    EXPECT_GT(landings[2], Settles * 2 / 5);
}

struct CollectableCase {
    const char* name;
    std::string goals;
    const char* sound;
};

const CollectableCase kCollectableCases[] = {
    {"OwedToAGoal", R"([{"$type": "Cobbleton.Game.Common.CollectCollectableGoal", "collectableType": "Cherry",
                        "amount": 1}])",
     "CollectAnchor"},
    {"NotAGoal", "[]", "Collectable"},
};

class GravityCollectables : public Gravity, public testing::WithParamInterface<CollectableCase> {};

// A cherry dropped into the bottom cell leaves the board: its cell is empty
// in the grid at once, the refill of the same settle fills it, and the
// cherry is collected 0.1 s after it lands.
TEST_P(GravityCollectables, ACollectableLeavesAtTheBottom) {
    const CollectableCase& c = GetParam();
    GameBoard* board = OpenBoard({"h", "c", "c"}, {}, c.goals);
    ASSERT_NE(board, nullptr);
    match3_test::TestSounds sounds({"TileFall", c.sound});

    GameBoard::TileObject cherry = board->GetTile(0, 0);
    Clear(*board, 0, 1);
    Clear(*board, 0, 2);
    StartSettle(*board);
    EXPECT_TRUE(board->IsEmptyBlock(board->GetTile(0, 0)));
    EXPECT_TRUE(board->IsEmptyBlock(board->GetTile(0, 2)));
    EXPECT_EQ(PieceAt<Collectable>(*board, 0, 0), nullptr);
    EXPECT_EQ(cherry->GetComponent<Tile>()->y, 2);

    // Two steps: it lands at 1/6 s and is collected 0.1 s later.
    RunTo(0.255);
    EXPECT_TRUE(cherry->ActiveSelf());
    EXPECT_EQ(board->gameState->collectedCollectables[CollectableType::Cherry], 0);
    RunTo(0.28);
    EXPECT_FALSE(cherry->ActiveSelf());
    EXPECT_EQ(board->gameState->collectedCollectables[CollectableType::Cherry], 1);
    SettleFully(*board);
    for (int y = 0; y < 3; ++y) EXPECT_FALSE(IsEmptyAt(*board, 0, y)) << "row " << y;
    EXPECT_NE(board->GetTile(0, 2), cherry);

    int collectSounds = 0;
    for (const auto& entry : engine::audio::Audio::Record())
        if (entry.clip == c.sound) ++collectSounds;
    EXPECT_EQ(collectSounds, 1);
    engine::audio::Audio::Reset();
}

INSTANTIATE_TEST_SUITE_P(Gravity, GravityCollectables, testing::ValuesIn(kCollectableCases),
                         [](const testing::TestParamInfo<CollectableCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(Gravity, ACollectableStandingAtTheBottomIsCollectedWithoutMoving) {
    GameBoard* board = OpenBoard({"c", "h"});
    ASSERT_NE(board, nullptr);
    GameBoard::TileObject cherry = board->GetTile(0, 1);
    StartSettle(*board);
    EXPECT_TRUE(IsEmptyAt(*board, 0, 1));
    RunTo(0.09);
    EXPECT_TRUE(cherry->ActiveSelf());
    RunTo(0.11);
    EXPECT_FALSE(cherry->ActiveSelf());
    SettleFully(*board);
    EXPECT_FALSE(IsEmptyAt(*board, 0, 1));
}

// A settle with nothing to do still unlocks input, in the frame it started.
TEST_F(Gravity, AQuietSettleUnlocksInputAtOnce) {
    GameBoard* board = OpenBoard({"cc", "cc"});
    ASSERT_NE(board, nullptr);
    board->inputLocked = true;
    StartSettle(*board);
    EXPECT_FALSE(board->inputLocked);
    EXPECT_FALSE(board->applyGravityCoroutine.IsRunning());
}

// The settle waits for explosions and merges still running before anything falls.
TEST_F(Gravity, NothingFallsWhileExplosionsOrMergesRun) {
    GameBoard* board = OpenBoard({"y", "g"});
    ASSERT_NE(board, nullptr);
    GameBoard::TileObject top = board->GetTile(0, 0);
    Clear(*board, 0, 1);
    board->tilesProcessingExplosionCoroutine.insert(top);
    board->tilesProcessingMerge.insert(top);
    StartSettle(*board);
    RunTo(0.2);
    EXPECT_EQ(board->GetTile(0, 0), top);
    board->tilesProcessingExplosionCoroutine.clear();
    RunTo(0.3);
    EXPECT_EQ(board->GetTile(0, 0), top);
    board->tilesProcessingMerge.clear();
    RunTo(0.31);
    EXPECT_EQ(board->GetTile(0, 1), top);
    SettleFully(*board);
}

TEST_F(Gravity, MovingAnEmptyCellIsAnError) {
    GameBoard* board = OpenBoard({"c", "#"});
    ASSERT_NE(board, nullptr);
    halvorn_test::ExpectError("Failed to move tile at (0, 1) since it's null.");
    EXPECT_FALSE(board->MoveTileByPath(0, 1, {{0, 0}}));
}

}  // namespace

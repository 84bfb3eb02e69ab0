// The board's services for combos, boosters and the award: power-ups made in
// a cell or at a free position with their spawn effect, a list of cells
// exploded after its delays, a power-up put into a cell, the outward waves of
// a row or column, and the dominant colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "../PieceBoardFixture.h"
#include "engine/random/Random.h"
#include "match3/board/GameBoard.h"
#include "match3/board/detail/BoardTiming.h"
#include "match3/pieces/Tile.h"

using namespace Cobbleton::Game::Common;

namespace {

// Calls the board's power-up and explosion services on tiny boards, then reads back the grid, the
// pieces' components and the game state. Each test assigns a fresh layout to the shared board
// member and checks it for null before use. Where a service acts over time, RunSeconds advances
// the clock to either side of the due moment, with the board's own waits taken from Timing(). The
// wave and colour tests only query the board and run no frames.
class ExplosionServices : public match3_test::ReusedBoardTest {
protected:
    static const VFXTimingManager& Timing() { return detail::BoardTiming(); }
};

}  // namespace

TEST_F(ExplosionServices, PowerupsAppearWithTheSpawnEffect) {
    board = Board({"rr"});
    ASSERT_NE(board, nullptr);
    board->ReturnTileToPool(board->GetTile(0, 0));
    GameBoard::TileObject airplane = board->CreateAirplaneTile(0, 0);
    ASSERT_NE(airplane, nullptr);
    EXPECT_EQ(board->GetTile(0, 0), airplane);
    EXPECT_NE(airplane->GetComponent<Airplane>(), nullptr);
    EXPECT_EQ(airplane->GetComponent<Tile>()->itemCount, 1);
    // No frame has run yet, so the effect is still at its starting scale of zero.
    EXPECT_FLOAT_EQ(airplane->GetTransform().localScale.x, 0);
    ASSERT_EQ(airplane->ChildCount(), 2u);  // the move hint's ring, then the spawn particles
    EXPECT_FLOAT_EQ(airplane->Child(1)->Position().x, airplane->Position().x);

    // Out of the grid: a rocket placed at a world position, in no cell.
    GameBoard::TileObject rocket = board->CreateVerticalRocketTileAtPosition({3, 4, 0});
    ASSERT_NE(rocket, nullptr);
    EXPECT_EQ(rocket->GetComponent<UniversalRocket>()->direction, UniversalRocketDirection::Vertical);
    // A piece outside the grid carries -1 for both coordinates but still points to its board.
    EXPECT_EQ(rocket->GetComponent<Tile>()->x, -1);
    EXPECT_EQ(rocket->GetComponent<Tile>()->y, -1);
    EXPECT_EQ(rocket->GetComponent<Tile>()->board, board);
    EXPECT_FLOAT_EQ(rocket->Position().y, 4);
    EXPECT_TRUE(std::find(board->tiles.begin(), board->tiles.end(), rocket) == board->tiles.end());

    // It swells past full size, then settles at it.
    float largest = 0;
    // The peak lasts only briefly, so the scale is sampled after every frame. The 64 frames must
    // also outlast the effect, because the checks after the loop read the settled scale.
    for (int frame = 0; frame < 64; ++frame) {
        RunSeconds(FrameStep);
        largest = std::max(largest, airplane->GetTransform().localScale.x);
    }
    EXPECT_NEAR(largest, Timing().maxScaleExpandPowerup, 0.01);
    EXPECT_FLOAT_EQ(airplane->GetTransform().localScale.x, 1);
    EXPECT_FLOAT_EQ(rocket->GetTransform().localScale.y, 1);
}

TEST_F(ExplosionServices, CellsExplodeAfterTheirDelays) {
    struct DelayCase {
        const char* name;
        bool spawnedNewTiles;
        float wait;
    };
    const DelayCase cases[] = {
        {"after a match's wait", false, Timing().delayBeforeExplodingTiles},
        {"after generated pieces' wait", true, Timing().delayBeforeExplodingGeneratedTiles},
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(c.name);
        board = Board({"rgb", "yyy"}, {"..l"});
        ASSERT_NE(board, nullptr);
        board->ExplodeTilesAtLocations({{0, 0}, {1, 0}, {2, 0}}, 0.25f, c.spawnedNewTiles, 1.0f, 1);
        // Stops two frames before the delay plus the case's wait. The four frames run next end two
        // frames after it, so the explosion has to fall inside that window.
        RunSeconds(0.25 + c.wait - 2 * FrameStep);
        EXPECT_TRUE(PieceAt<Candy>(*board, 0, 0));
        RunSeconds(4 * FrameStep);
        EXPECT_TRUE(IsEmptyAt(*board, 0, 0));
        EXPECT_TRUE(IsEmptyAt(*board, 1, 0));
        // The chain takes the hit for its candy.
        EXPECT_TRUE(PieceAt<Candy>(*board, 2, 0));
        // Obstacles are looked up by cell index, which in the top row equals x.
        EXPECT_EQ(board->GetObstacle(2), nullptr);
    }
}

TEST_F(ExplosionServices, APowerupPutIntoACellSparesJellyAndChains) {
    board = Board({"rrr"}, {"j.l"});
    ASSERT_NE(board, nullptr);
    auto bomb = [this](int x, int y) { return board->CreateUniversalBombTile(x, y); };
    for (int x = 0; x < 3; ++x) board->CreatePowerupWithFunction(x, 0, bomb, 0.25f);
    // A null creator with no delay, aimed at a cell whose bomb is still pending: it must neither
    // clear the candy early nor stop the bomb from arriving.
    board->CreatePowerupWithFunction(1, 0, nullptr, 0);
    RunSeconds(0.25 - 2 * FrameStep);
    EXPECT_TRUE(PieceAt<Candy>(*board, 1, 0));
    RunSeconds(4 * FrameStep);
    EXPECT_TRUE(PieceAt<Candy>(*board, 0, 0));
    EXPECT_EQ(board->GetObstacle(0)->obstacleCount, 1);
    EXPECT_TRUE(PieceAt<UniversalBomb>(*board, 1, 0));
    EXPECT_TRUE(PieceAt<Candy>(*board, 2, 0));
    EXPECT_EQ(board->GetObstacle(2), nullptr);
    // Of the three reds, only the middle one gave way to a bomb, so only that one is collected.
    EXPECT_EQ(board->gameState->collectedCandies.at(CandyColor::Red), 1);
}

TEST_F(ExplosionServices, RowAndColumnWavesRunOutwards) {
    board = Board({"rgbyrgbyr"});
    ASSERT_NE(board, nullptr);
    // Entry k holds the pieces k cells from the start, the left one before the right. From x = 0
    // the farthest cell is 8 away, which makes nine waves; from x = 4 it is 4 away, which makes
    // five.
    const auto row = board->GetTilesExplodingInRow(0, 0);
    ASSERT_EQ(row.size(), 9u);
    EXPECT_EQ(row[0], (std::vector<GameBoard::TileObject>{board->GetTile(0, 0)}));
    for (int k = 1; k < 9; ++k)
        EXPECT_EQ(row[static_cast<std::size_t>(k)],
                  (std::vector<GameBoard::TileObject>{nullptr, board->GetTile(k, 0)}));
    const auto middle = board->GetTilesExplodingInRow(4, 0);
    ASSERT_EQ(middle.size(), 5u);
    EXPECT_EQ(middle[4], (std::vector<GameBoard::TileObject>{board->GetTile(0, 0), board->GetTile(8, 0)}));

    board = Board({"r", "g", "b", "y"});
    ASSERT_NE(board, nullptr);
    const auto column = board->GetTilesExplodingInColumn(0, 1);
    ASSERT_EQ(column.size(), 3u);
    EXPECT_EQ(column[1], (std::vector<GameBoard::TileObject>{board->GetTile(0, 0), board->GetTile(0, 2)}));
    // Two cells from row 1 are rows -1 and 3; the side off the board stays in the pair as null.
    EXPECT_EQ(column[2], (std::vector<GameBoard::TileObject>{nullptr, board->GetTile(0, 3)}));
}

TEST_F(ExplosionServices, TheDominantColourDrawsAmongTies) {
    board = Board({"rrbbgHM"});
    ASSERT_NE(board, nullptr);
    std::map<CandyColor, int> drawn;
    engine::Random::SeedForTests(5);
    for (int i = 0; i < 400; ++i) ++drawn[board->GetDominantCandyColorOnGameBoard()];
    // Checked before the lookups below, since operator[] would insert a missing colour and hide
    // its absence.
    EXPECT_EQ(drawn.size(), 2u);
    // An even draw gives each colour about 200 of 400 with a standard deviation of 10, so 140 lies
    // six deviations below.
    EXPECT_GT(drawn[CandyColor::Red], 140);
    EXPECT_GT(drawn[CandyColor::Blue], 140);

    board = Board({"rrrbg"});
    ASSERT_NE(board, nullptr);
    // Three reds against one blue and one green leave no tie, so a single call settles it.
    EXPECT_EQ(board->GetDominantCandyColorOnGameBoard(), CandyColor::Red);
}

// The explosion procedure on small boards: each power-up's waves and their
// timing on the virtual clock, power-ups setting each other off, pieces that
// are never exploded twice and reported exactly once, the colour bomb's hand
// over to its combo, goal pieces flying instead of bursting, layered cookies,
// the bomb's lens distortion and the explosion sounds' volumes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "../PieceBoardFixture.h"
#include "../SoundFixture.h"
#include "engine/audio/Audio.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Animator.h"
#include "match3/board/BackgroundTile.h"
#include "match3/combos/ColorBombCombo.h"
#include "match3/pools/ComboPool.h"
#include "match3/pools/FxPool.h"
#include "match3/pools/VFXTimingManager.h"

using namespace Cobbleton::Game::Common;
using Cell = std::pair<int, int>;

namespace {

// Shared helpers for timing explosions. A test takes a Snapshot, notes the clock, hits a piece and
// then calls Watch with that same start, so the times it gets are counted from the hit.
class Explosions : public match3_test::PieceBoardTest {
protected:
    // Gaps between waves that fall on whole frames: the first, and every later one.
    static constexpr float kGap = 0.125f;
    // Half the first gap, so a wave that used the wrong one of the two would miss its expected
    // time. Both are powers of two and therefore exact as floats.
    static constexpr float kLaterGap = 0.0625f;

    using Grid = std::map<Cell, engine::SceneObject*>;
    // The board's pieces but the one at `source`.
    static Grid Snapshot(const GameBoard& board, Cell source) {
        Grid before;
        for (int y = 0; y < board.level->height; ++y)
            for (int x = 0; x < board.level->width; ++x)
                if (Cell{x, y} != source) before[{x, y}] = board.GetTile(x, y);
        return before;
    }

    // Seconds after `start` at which each cell of `before` lost its piece, for
    // those that lost it within `seconds` from now.
    static std::map<Cell, double> Watch(GameBoard& board, const Grid& before, double seconds, double start) {
        // A cell counts as lost once it no longer holds the very object of the snapshot, so
        // another piece put there counts too. The first time seen is kept, and times are no finer
        // than a frame.
        std::map<Cell, double> left;
        auto look = [&] {
            for (auto& [cell, object] : before)
                if (!left.contains(cell) && board.GetTile(cell.first, cell.second) != object)
                    left[cell] = engine::Time::TimeSinceStart() - start;
        };
        // Looks once before any frame runs: waves that are not spaced go off within the hit and
        // must read as 0, not as one frame.
        look();
        // Adding 0.5 rounds to the nearest number of frames; plain truncation would lose one when
        // the division lands just under a whole number.
        for (int frame = 0; frame < static_cast<int>(seconds / FrameStep + 0.5); ++frame) {
            halvorn_test::RunFrames(1);
            look();
        }
        return left;
    }

    static int CandiesCounted(const GameBoard& board) {
        int total = 0;
        for (const auto& [color, count] : board.gameState->collectedCandies) total += count;
        return total;
    }

    // Counts the pool's children that are switched on, which works because objects in use stay
    // children of the pool's own object.
    static int ActiveIn(Cobbleton::Core::ObjectPool* pool) {
        int active = 0;
        for (auto* object : pool->Component::GetObject().Children())
            if (object->ActiveSelf()) ++active;
        return active;
    }
};

// The outer list of waves is in order of time, while the order of cells within a wave does not
// matter. The name becomes part of a test name, so it may hold only letters, digits and
// underscores.
struct WaveCase {
    const char* name;
    std::vector<std::string> rows;
    Cell powerup;
    std::vector<std::vector<Cell>> waves;
};

// A bomb's waves go outwards: the four cells beside it, the four diagonal ones, the four two steps
// away in a straight line, then the eight a knight's move away. From the middle of a 5x5 board
// that takes 20 of the other 24 cells and leaves the four corners; from the corner of a 4x3 board
// the cells off the board are dropped and 7 remain.
const WaveCase kWaveCases[] = {
    {"RocketInTheCornerOfANineWideRow",
     {"Hcccccccc"},
     {0, 0},
     {{{1, 0}}, {{2, 0}}, {{3, 0}}, {{4, 0}}, {{5, 0}}, {{6, 0}}, {{7, 0}}, {{8, 0}}}},
    {"HorizontalRocketGoesOutwardsTwoCellsAWave",
     {"ccccc", "ccHcc", "ccccc"},
     {2, 1},
     {{{1, 1}, {3, 1}}, {{0, 1}, {4, 1}}}},
    {"VerticalRocketClearsItsColumn", {"cc", "cc", "Vc", "cc", "cc"}, {0, 2}, {{{0, 1}, {0, 3}}, {{0, 0}, {0, 4}}}},
    {"BombClearsFourRingsOfTheSquareWithoutCorners",
     {"ccccc", "ccccc", "ccBcc", "ccccc", "ccccc"},
     {2, 2},
     {{{2, 1}, {2, 3}, {1, 2}, {3, 2}},
      {{1, 1}, {1, 3}, {3, 1}, {3, 3}},
      {{2, 0}, {2, 4}, {0, 2}, {4, 2}},
      {{3, 4}, {4, 3}, {4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 3}, {1, 4}}}},
    {"BombAtTheEdgeKeepsToTheBoard",
     {"Bccc", "cccc", "cccc"},
     {0, 0},
     {{{0, 1}, {1, 0}}, {{1, 1}}, {{0, 2}, {2, 0}}, {{1, 2}, {2, 1}}}},
    {"AirplaneTakesItsFourNeighboursAtOnce", {"ccc", "cAc", "ccc"}, {1, 1}, {{{1, 0}, {1, 2}, {0, 1}, {2, 1}}}},
};

class PowerupWaves : public Explosions, public testing::WithParamInterface<std::tuple<WaveCase, bool>> {};

TEST_P(PowerupWaves, ShapeAndTimingOnTheVirtualClock) {
    const auto& [c, async] = GetParam();
    {
        GameBoard* board = OpenBoard(c.rows);
        ASSERT_NE(board, nullptr);
        // A second gap of 0.06 s stands for every later one.
        VFXTimingManager::instance()->explodePropagationDelay = {kGap, kLaterGap};
        // Must come before the hit, which without spacing already removes the pieces.
        const Grid before = Snapshot(*board, c.powerup);
        const double start = engine::Time::TimeSinceStart();
        Hit(*board, c.powerup.first, c.powerup.second, async);
        EXPECT_TRUE(IsEmptyAt(*board, c.powerup.first, c.powerup.second));
        // The longest case, eight waves, ends at 0.125 + 7 * 0.0625 = 0.5625 s, so 1.5 s also
        // catches pieces that go late or should not go.
        const auto left = Watch(*board, before, 1.5, start);

        std::set<Cell> expected;
        for (std::size_t i = 0; i < c.waves.size(); ++i) {
            // Wave 0 goes after the first gap and each later wave one later gap after the one
            // before: 0.125, 0.1875, 0.25 s and so on.
            const double at = async ? kGap + kLaterGap * static_cast<double>(i) : 0.0;
            for (const Cell& cell : c.waves[i]) {
                expected.insert(cell);
                ASSERT_TRUE(left.contains(cell)) << "wave " << i << " cell " << cell.first << "," << cell.second;
                EXPECT_NEAR(left.at(cell), at, 1e-6) << "wave " << i << " cell " << cell.first << "," << cell.second;
                // Watch would also take a new piece in the cell for a loss, so emptiness is
                // checked separately.
                EXPECT_TRUE(IsEmptyAt(*board, cell.first, cell.second));
            }
        }
        for (const auto& [cell, at] : left)
            EXPECT_TRUE(expected.contains(cell)) << "outside the waves: " << cell.first << "," << cell.second;
        // The power-up is not a candy and adds nothing: the bomb in the middle counts 20.
        EXPECT_EQ(CandiesCounted(*board), static_cast<int>(expected.size()));
        EXPECT_TRUE(board->tilesProcessingExplosionCoroutine.empty());
    }
}

// Six boards times two modes give twelve tests. The suffix keeps the two tests of one board apart,
// as test names must be unique.
INSTANTIATE_TEST_SUITE_P(Explosions, PowerupWaves, testing::Combine(testing::ValuesIn(kWaveCases), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<WaveCase, bool>>& param) {
                             return std::string(std::get<0>(param.param).name) +
                                    (std::get<1>(param.param) ? "Spaced" : "AllAtOnce");
                         });

TEST_F(Explosions, WithoutGapsEveryWaveWaitsATenthOfASecond) {
    GameBoard* board = OpenBoard({"Hccc"});
    ASSERT_NE(board, nullptr);
    VFXTimingManager::instance()->explodePropagationDelay.clear();
    const Grid before = Snapshot(*board, {0, 0});
    const double start = engine::Time::TimeSinceStart();
    Hit(*board, 0, 0);
    const auto left = Watch(*board, before, 1.0, start);
    ASSERT_EQ(left.size(), 3u);
    // Each wave waits its tenth of a second, to the first frame that reaches it.
    const double wait = std::ceil(0.1 / FrameStep) * FrameStep;
    // Rounding up to a frame happens in each wait and adds up: with frames of 1/64 s a wait would
    // be 7 frames, not 6.4, and the third wave would come after 21 frames rather than 20.
    EXPECT_NEAR(left.at({1, 0}), wait, 1e-6);
    EXPECT_NEAR(left.at({2, 0}), 2 * wait, 1e-6);
    EXPECT_NEAR(left.at({3, 0}), 3 * wait, 1e-6);
}

// The first rocket's waves reach (1, 2), (2, 2) and (3, 2) after one, two and three gaps. The
// second rocket, met at 0.375 s, starts its own count there, so its first wave goes at 0.5 s,
// together with the first rocket's wave on to (4, 2), and its second at 0.625 s.
TEST_F(Explosions, ARocketWaveThatReachesASecondRocketSetsItOffWithItsOwnWaves) {
    GameBoard* board = OpenBoard({"ccccc", "ccccc", "HccVc", "ccccc", "ccccc"});
    ASSERT_NE(board, nullptr);
    VFXTimingManager::instance()->explodePropagationDelay = {kGap};
    auto* second = board->GetTile(3, 2);
    auto* highlight =
        board->backgroundTiles[board->GetTileIndex(3, 2)]->GetComponent<Cobbleton::Core::BackgroundTile>();
    const Grid before = Snapshot(*board, {0, 2});
    const double start = engine::Time::TimeSinceStart();
    Hit(*board, 0, 2);
    RunSeconds(3 * kGap - FrameStep);
    EXPECT_EQ(board->GetTile(3, 2), second);
    EXPECT_FALSE(highlight->blinkingBackgroundPrefab->ActiveSelf());
    RunSeconds(FrameStep);  // the third wave reaches the second rocket: it blinks and goes
    EXPECT_TRUE(IsEmptyAt(*board, 3, 2));
    EXPECT_TRUE(highlight->blinkingBackgroundPrefab->ActiveSelf());
    EXPECT_TRUE(board->tilesProcessingExplosionCoroutine.contains(second));

    // The cells already cleared are recorded at the time of this first look, 3 * kGap, so only
    // cells that go later are checked for their time.
    const auto left = Watch(*board, before, 1.5, start);
    EXPECT_NEAR(left.at({4, 2}), 4 * kGap, 1e-6);
    EXPECT_NEAR(left.at({3, 1}), 4 * kGap, 1e-6);
    EXPECT_NEAR(left.at({3, 3}), 4 * kGap, 1e-6);
    EXPECT_NEAR(left.at({3, 0}), 5 * kGap, 1e-6);
    EXPECT_NEAR(left.at({3, 4}), 5 * kGap, 1e-6);
    EXPECT_FALSE(left.contains({2, 1}));
    // Three candies of the row, (1, 2), (2, 2) and (4, 2), and four of column 3; neither rocket
    // counts.
    EXPECT_EQ(CandiesCounted(*board), 7);
    EXPECT_TRUE(board->tilesProcessingExplosionCoroutine.empty());
    EXPECT_FALSE(second->ActiveSelf());
}

TEST_F(Explosions, APieceAlreadyExplodingIsSparedAndEveryPieceIsReportedOnce) {
    // Two rockets in one row, a bomb and an airplane whose waves cross them.
    GameBoard* board = OpenBoard({"HcccH", "ccccc", "Acccc", "ccBcc", "ccccc"});
    ASSERT_NE(board, nullptr);
    auto* rocket = board->GetTile(4, 0);
    Hit(*board, 4, 0);
    ASSERT_TRUE(board->tilesProcessingExplosionCoroutine.contains(rocket));
    Hit(*board, 4, 0);  // a second explosion of the exploding rocket does nothing
    EXPECT_EQ(board->tilesProcessingExplosionCoroutine.size(), 1u);
    // No frames are run between the hits, so the waves of all four power-ups are under way
    // together and compete for the same cells.
    Hit(*board, 0, 0);
    Hit(*board, 2, 3);
    Hit(*board, 0, 2);
    RunSeconds(3);
    EXPECT_TRUE(board->tilesProcessingExplosionCoroutine.empty());

    // Every candy that left the board was counted once, whoever reached it first.
    int gone = 0;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            if (IsEmptyAt(*board, x, y)) ++gone;
    // The four power-ups left empty cells too but are not candies.
    EXPECT_EQ(CandiesCounted(*board), gone - 4);
}

// The rocket clears (1, 0) at 0.125 s and reaches the colour bomb at (2, 0) at 0.25 s. The bomb's
// cell is emptied then, but the bomb itself stays active until the combo is done with it.
TEST_F(Explosions, AColourBombReachedByAWaveRunsTheCandyComboAloneAndLeavesAnEmptyBlock) {
    GameBoard* board = OpenBoard({"HcXcc"});
    ASSERT_NE(board, nullptr);
    VFXTimingManager::instance()->explodePropagationDelay = {kGap};
    auto* bomb = board->GetTile(2, 0);
    Hit(*board, 0, 0);
    RunSeconds(2 * kGap);
    EXPECT_TRUE(IsEmptyAt(*board, 2, 0));
    auto* pool = board->comboPool->colorBombWithCandyCombo.Get();
    ASSERT_EQ(ActiveIn(pool), 1);
    // The count above says that one child is active, not which; this takes the first, and the
    // check of tileB confirms that it holds this bomb.
    auto* combo = pool->Component::GetObject().Children().front()->GetComponent<ColorBombWithCandyCombo>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->tileA, nullptr);
    EXPECT_EQ(combo->tileB, bomb->GetComponent<Tile>());
    EXPECT_EQ(combo->comboObject.Get(), &combo->GetObject());
    // The bomb stays while the combo works, and nothing is counted for it.
    EXPECT_TRUE(bomb->ActiveSelf());
    EXPECT_TRUE(board->tilesProcessingExplosionCoroutine.contains(bomb));
    EXPECT_EQ(CandiesCounted(*board), 1);
    // The combo first waits to aim its trails, then the bomb stays its own time on screen.
    RunSeconds(1.25);
    EXPECT_TRUE(bomb->ActiveSelf());
    EXPECT_EQ(ActiveIn(pool), 1);
    RunSeconds(3.0);
    EXPECT_FALSE(bomb->ActiveSelf());
    EXPECT_EQ(ActiveIn(pool), 0);
    EXPECT_TRUE(board->tilesProcessingExplosionCoroutine.empty());
}

TEST_F(Explosions, AGoalCandyFliesInsteadOfBurstingUntilItsGoalIsMet) {
    GameBoard* board =
        OpenBoard({"rrb"}, {}, "[" + Goal("CollectCandyGoal", R"("candyType": "Red", "amount": 1)") + "]");
    ASSERT_NE(board, nullptr);
    auto* red = board->fxPool->GetCandyExplosionPool(CandyColor::Red);
    auto* blue = board->fxPool->GetCandyExplosionPool(CandyColor::Blue);
    const int redBefore = ActiveIn(red), blueBefore = ActiveIn(blue);
    EXPECT_TRUE(board->IsTileAnActiveLevelGoal(PieceAt<Tile>(*board, 0, 0)));
    Hit(*board, 0, 0);
    EXPECT_EQ(ActiveIn(red), redBefore);  // flew to the goal
    // The goal asks for one red, so the first hit has met it already, without any frames being run
    // for the candy's flight.
    EXPECT_FALSE(board->IsTileAnActiveLevelGoal(PieceAt<Tile>(*board, 1, 0)));
    Hit(*board, 1, 0);
    EXPECT_EQ(ActiveIn(red), redBefore + 1);  // the goal is met: it bursts
    Hit(*board, 2, 0);
    EXPECT_EQ(ActiveIn(blue), blueBefore + 1);
    EXPECT_EQ(board->gameState->collectedCandies[CandyColor::Red], 2);
    EXPECT_EQ(board->gameState->collectedCandies[CandyColor::Blue], 1);
}

TEST_F(Explosions, AThreeLayerCookieShowsEachLayerAndCountsOnlyTheLast) {
    GameBoard* board = OpenBoard({"Kc"});
    ASSERT_NE(board, nullptr);
    auto* cookie = board->GetTile(0, 0);
    auto sprite = [&] { return cookie->GetComponent<engine::render::SpriteRenderer>()->sprite; };
    EXPECT_NE(sprite().find("Game/Cookie3"), std::string::npos) << sprite();
    for (const char* next : {"Game/Cookie2", "Game/Cookie1"}) {
        Hit(*board, 0, 0);
        EXPECT_EQ(board->GetTile(0, 0), cookie);
        EXPECT_NE(sprite().find(next), std::string::npos) << sprite();
        EXPECT_EQ(board->gameState->collectedCookies, 0);
    }
    Hit(*board, 0, 0);
    EXPECT_TRUE(IsEmptyAt(*board, 0, 0));
    EXPECT_FALSE(cookie->ActiveSelf());
    EXPECT_EQ(board->gameState->collectedCookies, 1);
}

TEST_F(Explosions, ThePieceLeavesAHoleCellEmptyAndAPooledPieceComesBackWhole) {
    GameBoard* board = OpenBoard({"cc"});
    ASSERT_NE(board, nullptr);
    // The level file says the first cell is a hole (as when a piece is put on one).
    board->level->tiles[0] = std::make_unique<HoleTile>();
    auto* candy = board->GetTile(0, 0);
    // Leaves the piece shrunk and faded, so that the resets checked below have something to undo.
    candy->GetTransform().localScale = {0.2f, 0.2f, 0.2f};
    candy->GetComponent<engine::render::SpriteRenderer>()->color.a = 0.3f;
    Hit(*board, 0, 0);
    EXPECT_EQ(board->GetTile(0, 0), nullptr);
    EXPECT_FALSE(candy->ActiveSelf());
    EXPECT_FALSE(candy->GetComponent<engine::render::SpriteRenderer>()->Enabled());
    // The scale is already back once the piece is returned; the alpha is only checked after the
    // pool hands it out again.
    EXPECT_FLOAT_EQ(candy->GetTransform().localScale.x, 1.0f);

    auto* again = candy->GetComponent<Cobbleton::Core::PooledObject>()->pool->GetObject();
    ASSERT_EQ(again, candy);
    EXPECT_TRUE(candy->GetComponent<engine::render::SpriteRenderer>()->Enabled());
    EXPECT_FLOAT_EQ(candy->GetComponent<engine::render::SpriteRenderer>()->color.a, 1.0f);
}

// Over the swell the strength goes from 0 to 0.4 and the scale from 0.3 to 1.2; over the fade both
// go back. With 0.25 s and 0.5 s the lens is at full size at 0.25 s, halfway through its fade at
// 0.5 s and switched off at 0.75 s.
TEST_F(Explosions, TheBombsLensDistortionSwellsFadesAndGoesBack) {
    GameBoard* board = OpenBoard({"ccc", "cBc", "ccc"});
    ASSERT_NE(board, nullptr);
    auto* lensPool = board->fxPool->lensDistortionPool.Get();
    VFXTimingManager* timing = VFXTimingManager::instance();
    timing->timeToFullDistortion = 0.25f;
    timing->timeToStopDistortion = 0.5f;
    Hit(*board, 1, 1);
    ASSERT_EQ(ActiveIn(lensPool), 1);
    engine::SceneObject* lens = nullptr;
    for (auto* object : lensPool->Component::GetObject().Children())
        if (object->ActiveSelf()) lens = object;
    auto value = [&] { return lens->GetComponent<engine::render::Renderer>()->material.GetFloat("Vector1_489BE3A6"); };
    EXPECT_FLOAT_EQ(lens->Position().x, board->tilePositions[board->GetTileIndex(1, 1)].x);
    EXPECT_FLOAT_EQ(value(), 0.0f);
    EXPECT_FLOAT_EQ(lens->GetTransform().localScale.x, 0.3f);
    RunSeconds(0.25);
    EXPECT_FLOAT_EQ(value(), 0.4f);
    EXPECT_FLOAT_EQ(lens->GetTransform().localScale.x, 1.2f);
    RunSeconds(0.25);
    EXPECT_GT(value(), 0.0f);
    EXPECT_LT(value(), 0.4f);
    // The share of the scale's range of 0.9 that is still left must equal the strength's share of
    // 0.4: at a strength of 0.2 the scale would be 0.3 + 0.45 = 0.75.
    const float ratio = (lens->GetTransform().localScale.x - 0.3f) / 0.9f;
    EXPECT_NEAR(ratio, value() / 0.4f, 1e-4);
    EXPECT_TRUE(lens->ActiveSelf());
    RunSeconds(0.25);
    EXPECT_FALSE(lens->ActiveSelf());
}

// The expected volume is one divided by the count: 4 gives 0.25 and 5 gives 0.2.
struct VolumeCase {
    const char* name;
    const char* piece;
    const char* sound;
    int count;
    float volume;
};

const VolumeCase kVolumeCases[] = {
    {"RocketOverTheCount", "H", "RocketExplosion", 4, 0.25f},
    {"BombOverTheCount", "B", "BombExplosion", 5, 0.2f},
    {"AirplaneOverTheCount", "A", "FirecrackerExplosion", 2, 0.5f},
    // An empty count divides by one, never by zero.
    {"RocketWithNoCount", "H", "RocketExplosion", 0, 1.0f},
    {"AirplaneWithNoCount", "A", "FirecrackerExplosion", 0, 1.0f},
};

class ExplosionVolumes : public Explosions, public testing::WithParamInterface<VolumeCase> {};

TEST_P(ExplosionVolumes, FollowTheCountOfPieces) {
    const VolumeCase& c = GetParam();
    GameBoard* board = OpenBoard({std::string(c.piece) + "c"});
    ASSERT_NE(board, nullptr);
    match3_test::TestSounds sounds({c.sound});
    PieceAt<Tile>(*board, 0, 0)->Explode(false, true, false, true, false, 0, 1.0f, c.count);
    const auto& record = engine::audio::Audio::Record();
    ASSERT_EQ(record.size(), 1u);
    EXPECT_EQ(record[0].clip, c.sound);
    EXPECT_FLOAT_EQ(record[0].volume, c.volume);
    EXPECT_FALSE(record[0].loop);
    // The record is kept by Audio itself, not by the board, so it is reset before another case
    // expects exactly one sound.
    engine::audio::Audio::Reset();
}

INSTANTIATE_TEST_SUITE_P(Explosions, ExplosionVolumes, testing::ValuesIn(kVolumeCases),
                         [](const testing::TestParamInfo<VolumeCase>& param) { return std::string(param.param.name); });

}  // namespace

namespace {

TEST_F(Explosions, PowerupsAnimateTheirExplosionAndTheColourBombStopsAfterItsDelay) {
    GameBoard* board = OpenBoard({"HcX", "ccc"});
    ASSERT_NE(board, nullptr);
    auto* rocket = board->GetTile(0, 0);
    Hit(*board, 0, 0);
    RunSeconds(0.25);
    // Halfway through its flight the horizontal rocket is stretched along its row and fading.
    EXPECT_EQ(rocket->GetComponent<engine::ui::Animator>()->CurrentStateName(), "HorizontalFlying");
    EXPECT_GT(rocket->GetTransform().localScale.x, 1.0f);
    EXPECT_LT(rocket->GetTransform().localScale.y, 1.0f);
    RunSeconds(1.0);
    EXPECT_FALSE(rocket->ActiveSelf());
    EXPECT_FLOAT_EQ(rocket->GetTransform().localScale.x, 1.0f);

    // The colour bomb's effect, as its combos start and stop it.
    auto* bombObject = board->tilePool->colorBombCandyPool->GetObject();
    auto* bomb = bombObject->GetComponent<ColorBomb>();
    auto* animator = bombObject->GetComponent<engine::ui::Animator>();
    bomb->ShowExplosionFx(board->fxPool.Get(), 1.0f, 1);
    EXPECT_TRUE(animator->GetBool("RainbowBomb"));
    bomb->StopExplosionFx(board->fxPool.Get(), 0.5f);
    RunSeconds(0.25);
    EXPECT_TRUE(animator->GetBool("RainbowBomb"));
    // 0.55 s in all, a little past the delay of 0.5 s.
    RunSeconds(0.3);
    EXPECT_FALSE(animator->GetBool("RainbowBomb"));
}

TEST_F(Explosions, ARocketSetOffDuringItsSpawnEffectStillFlies) {
    // A combo makes its rockets at free positions and may set them off before
    // the spawn effect has switched their animators back on.
    GameBoard* board = OpenBoard({"ccc", "ccc"});
    ASSERT_NE(board, nullptr);
    auto* rocket = board->CreateHorizontalRocketTileAtPosition(board->GetTile(1, 0)->Position());
    ASSERT_NE(rocket, nullptr);
    auto* animator = rocket->GetComponent<engine::ui::Animator>();
    // The precondition of the test: were the animator already on, the explosion would not meet the
    // spawn effect.
    ASSERT_FALSE(animator->Enabled());
    rocket->GetComponent<Tile>()->Explode(true, true, false, true, false, 0, 1.0f, 1);
    // Waits while the animator is off, but at most 64 frames, so a rocket that never gets it back
    // fails the next check instead of hanging the test.
    int frames = 0;
    while (!animator->Enabled() && frames++ < 64) halvorn_test::RunFrames(1);
    ASSERT_TRUE(animator->Enabled());
    ASSERT_TRUE(rocket->ActiveSelf());
    halvorn_test::RunFrames(2);
    EXPECT_EQ(animator->CurrentStateName(), "HorizontalFlying");
}

}  // namespace

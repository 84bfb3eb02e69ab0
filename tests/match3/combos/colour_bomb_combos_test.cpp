// The colour bomb's combos: which candies it sends trails to and in what
// order and rhythm, what the targets become, when they go off, the two-bomb
// combo setting off every candy and every other colour bomb, and a bomb
// that finds nothing to aim at ending cleanly.
#include <gtest/gtest.h>

#include <set>

#include "ComboFixture.h"
#include "engine/random/Random.h"
#include "engine/ui/Animator.h"
#include "match3/combos/ColorBombCombo.h"
#include "match3/pieces/Tile.h"
#include "match3/pools/FxPool.h"
#include "match3/pools/TilePool.h"

using namespace Cobbleton::Game::Common;
using Cell = std::pair<int, int>;

namespace {

// A power of two, so sums of frames and of the delays below are exact in floating point and a
// check one frame before or after a moment does not drift.
constexpr double kFrame = 1.0 / 64;  // the level scene's frame
// Eight frames, wide enough to look at the board between two trails.
constexpr double kTrailGap = 0.125;

class ColourBombCombos : public match3_test::ComboTest {
protected:
    // The delays set here are the numbers the tests calculate with. The board has to come first,
    // because the timing manager reached through Timing() belongs to the level scene.
    void SetUp() override {
        ComboTest::SetUp();
        engine::Random::SeedForTests(7);
        ASSERT_NE(Board({"rg"}), nullptr);  // the level scene and its timing settings
        // Trails so fast that each arrives in the frame it leaves.
        Timing().electricTrailMovingSpeed = 1e5f;
        Timing().rainbowTrailMovingSpeed = 1e5f;
        Timing().delayBetweenTrails = static_cast<float>(kTrailGap);
        // Electric trails are those sent for a plain candy and by a bomb with no partner; rainbow
        // trails belong to the combo with a power-up. The two waits differ, so using the wrong one
        // shows up in the tests.
        Timing().delayBeforeShootingElectricTrails = 1.5f;
        Timing().delayBeforeShootingRainbows = 1.0f;
        // Counted from the arrival of the last trail. Plain candies go after this half second,
        // while rockets made from candies wait the full second set below.
        Timing().delayBeforeExplodingTiles = 0.5f;
        Timing().delayBeforeExplodingGeneratedTiles = 1.0f;
    }

    static std::vector<engine::Vector3> ActivePositions(const Cobbleton::Core::ObjectPool* pool) {
        std::vector<engine::Vector3> positions;
        for (auto* object : pool->Component::GetObject().Children())
            if (object->ActiveSelf()) positions.push_back(object->Position());
        return positions;
    }

    // Counts cells with at least one position on them, not positions: two trails on one cell give
    // 1, and a trail elsewhere gives nothing. A result equal to the number of cells therefore
    // means that each was reached. Depth is ignored.
    static int AtCells(const GameBoard& board, const std::vector<engine::Vector3>& positions,
                       const std::vector<Cell>& cells) {
        int n = 0;
        for (const Cell& cell : cells) {
            const engine::Vector3 at = board.tilePositions[board.GetTileIndex(cell.first, cell.second)];
            n += std::any_of(positions.begin(), positions.end(), [&](const engine::Vector3& p) {
                return std::abs(p.x - at.x) < 1e-3f && std::abs(p.y - at.y) < 1e-3f;
            });
        }
        return n;
    }

    // Walks from the last row to the first and from right to left, the order in which the combo is
    // expected to aim. Reds under a jelly are included, so callers that have one must leave it out
    // themselves.
    static std::vector<Cell> RedCellsDescending(const GameBoard& board) {
        std::vector<Cell> cells;
        for (int y = board.level->height - 1; y >= 0; --y)
            for (int x = board.level->width - 1; x >= 0; --x)
                if (auto* candy = PieceAt<Candy>(board, x, y); candy && candy->color == CandyColor::Red)
                    cells.emplace_back(x, y);
        return cells;
    }

    // Call it after enough time has run for the bomb's stay. It checks three things that could be
    // left over: the bomb's object, an entry among the exploding tiles, and an active combo in any
    // holder of the combo pool.
    void ExpectEndedCleanly(GameBoard& b, engine::SceneObject* bomb) {
        EXPECT_FALSE(bomb->ActiveSelf()) << "the colour bomb went back to its pool";
        EXPECT_TRUE(b.tilesProcessingExplosionCoroutine.empty());
        for (auto* holder : b.comboPool->GetObject().Children())
            for (auto* instance : holder->Children()) EXPECT_FALSE(instance->ActiveSelf()) << holder->Name();
    }
};

// Reds, one under a jelly of three, one beside a jelly; power-ups and a cookie are never targets.
const std::vector<std::string> kRedBoard = {"Xrbgr", "rgbrb", "rbHgK", "gyrbr"};
// The jelly of three lies on the red at (0, 1); the red at (0, 2) is next to it and stays a
// target.
const std::vector<std::string> kRedJelly = {".....", "J....", ".....", "....."};

TEST_F(ColourBombCombos, TheTargetsAreTheCandiesOfTheColourNotUnderAJellyLastCellFirst) {
    GameBoard* b = Board(kRedBoard, kRedJelly);
    ASSERT_NE(b, nullptr);
    // Before the swap: every red but the partner's (its cell gets an empty block) and the jelly's.
    std::vector<Cell> expected;
    // Worked out before StartCombo, which changes the board. Of seven reds two drop out, leaving
    // (4, 3), (2, 3), (0, 2), (3, 1) and (4, 0) in that order.
    for (const Cell& cell : RedCellsDescending(*b))
        if (cell != Cell{1, 0} && cell != Cell{0, 1}) expected.push_back(cell);
    auto* combo = dynamic_cast<ColorBombCombo*>(StartCombo(*b, {0, 0}, {1, 0}));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCandyColorToReplace(*b), CandyColor::Red) << "the dragged-onto candy's colour";
    // Comparing vectors checks the order as well as the cells; the trail tests below depend on it.
    EXPECT_EQ(combo->GetCandyTileLocationsToReplace(*b, b->tiles), expected);

    // Swapped the other way round the candy is the dragged piece; its colour still decides.
    GameBoard* again = Board(kRedBoard, kRedJelly);
    auto* reversed = dynamic_cast<ColorBombCombo*>(StartCombo(*again, {1, 0}, {0, 0}));
    ASSERT_NE(reversed, nullptr);
    EXPECT_EQ(reversed->GetCandyColorToReplace(*again), CandyColor::Red);
    EXPECT_EQ(reversed->GetCandyTileLocationsToReplace(*again, again->tiles), expected);
}

// With five targets the trails leave at 1.5, 1.625, 1.75, 1.875 and 2.0 seconds, and all the
// targets go at 2.5.
TEST_F(ColourBombCombos, OnACandyElectricTrailsLeaveOneByOneAndTheTargetsGoAsAMatchHalfASecondAfterTheLast) {
    GameBoard* b = Board(kRedBoard, kRedJelly);
    ASSERT_NE(b, nullptr);
    std::vector<Cell> targets;
    for (const Cell& cell : RedCellsDescending(*b))
        if (cell != Cell{1, 0} && cell != Cell{0, 1}) targets.push_back(cell);
    const int n = static_cast<int>(targets.size());
    ASSERT_GE(n, 4);
    // The objects are fetched before the combo starts, since it puts an empty block into the
    // bomb's cell.
    auto* bomb = b->GetTile(0, 0);
    auto* jellyRed = b->GetTile(0, 1);
    const int jellyLayers = b->GetObstacle(b->GetTileIndex(0, 1))->obstacleCount;
    auto* trails = b->fxPool->electricTrailPool.Get();
    StartCombo(*b, {0, 0}, {1, 0});
    EXPECT_TRUE(bomb->GetComponent<engine::ui::Animator>()->GetBool("RainbowBomb"));
    EXPECT_TRUE(b->tilesProcessingExplosionCoroutine.contains(bomb));

    // Stops one frame before the first trail; the two frames that follow end one frame after it.
    RunSeconds(1.5 - kFrame);
    EXPECT_TRUE(ActivePositions(trails).empty()) << "no trail before the first wait is over";
    RunSeconds(2 * kFrame);
    // All the trails are already out of the pool here, but just one has reached a target. The
    // others wait for their turn, so the progress is read from the cells and not from the number
    // of active trails.
    EXPECT_EQ(ActivePositions(trails).size(), static_cast<std::size_t>(n));
    EXPECT_EQ(AtCells(*b, ActivePositions(trails), {targets[0]}), 1) << "the first trail went to the last cell";
    EXPECT_EQ(AtCells(*b, ActivePositions(trails), targets), 1);
    RunSeconds(kTrailGap);
    EXPECT_EQ(AtCells(*b, ActivePositions(trails), {targets[0], targets[1]}), 2);
    EXPECT_EQ(AtCells(*b, ActivePositions(trails), targets), 2);

    // The last trail leaves (n - 1) gaps after the first; the targets go 0.5 s after it arrives.
    const double explodeAt = 1.5 + (n - 1) * kTrailGap + 0.5;
    // Time already run since the combo started. ExplosionTimes counts from its own call, so this
    // is added to its results before they are compared with explodeAt.
    const double now = 1.5 + kFrame + kTrailGap;
    const auto times = ExplosionTimes(*b, explodeAt + 3 * kFrame - now);
    EXPECT_EQ(AtCells(*b, ActivePositions(trails), targets), n);
    std::set<Cell> exploded;
    for (const auto& [cell, time] : times) {
        exploded.insert(cell);
        EXPECT_GE(time + now, explodeAt - 1e-9) << cell.first << ", " << cell.second;
    }
    // Equality of the sets also shows that no other cell changed in this span: neither a power-up
    // nor the cookie nor the red under the jelly.
    EXPECT_EQ(exploded, std::set<Cell>(targets.begin(), targets.end()));
    EXPECT_EQ(b->GetTile(0, 1), jellyRed) << "the red under the jelly stays";
    // The red at (0, 2) goes as a match and takes one layer of the jelly beside it, 3 to 2.
    EXPECT_EQ(b->GetObstacle(b->GetTileIndex(0, 1))->obstacleCount, jellyLayers - 1)
        << "a match explosion beside a jelly takes a layer";
    EXPECT_TRUE(PieceAt<UniversalRocket>(*b, 2, 2)) << "power-ups are no targets";

    RunSeconds(3.0);
    ExpectEndedCleanly(*b, bomb);
    EXPECT_TRUE(RunUntil([&] { return !b->inputLocked; }, 30.0));
}

// Ten reds lead the other colours. The last trail leaves at 1.0 + 9 * 0.125 = 2.125 seconds, and
// the rockets made from the reds go off a second later.
TEST_F(ColourBombCombos, OnARocketEveryCandyOfTheDominantColourBecomesARocketOfItsOwnDirection) {
    // Reds lead clearly; no tie to draw.
    GameBoard* b = Board({"XHrgrb", "rbrgyr", "grbrgr", "rgyrbg"});
    ASSERT_NE(b, nullptr);
    const std::vector<Cell> targets = RedCellsDescending(*b);
    const int n = static_cast<int>(targets.size());
    auto* combo = dynamic_cast<ColorBombCombo*>(StartCombo(*b, {0, 0}, {1, 0}));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCandyColorToReplace(*b), CandyColor::Red) << "the dominant colour";
    EXPECT_EQ(ActivePositions(b->fxPool->rainbowTrailPool.Get()).size(), 0u);

    // Runs three frames past the last trail, so that its target has become a rocket too; the next
    // wait has to allow for these frames.
    RunSeconds(1.0 + (n - 1) * kTrailGap + 3 * kFrame);
    EXPECT_EQ(AtCells(*b, ActivePositions(b->fxPool->rainbowTrailPool.Get()), targets), n) << "rainbow trails";
    std::map<UniversalRocketDirection, int> directions;
    for (const Cell& cell : targets) {
        auto* rocket = PieceAt<UniversalRocket>(*b, cell.first, cell.second);
        ASSERT_NE(rocket, nullptr) << cell.first << ", " << cell.second;
        ++directions[rocket->direction];
    }
    // The direction is drawn per rocket. With the seed set in SetUp the ten draws are the same on
    // every run, so finding both directions does not depend on luck.
    EXPECT_GT(directions[UniversalRocketDirection::Horizontal], 0);
    EXPECT_GT(directions[UniversalRocketDirection::Vertical], 0);

    // They all go off together a second after the last trail arrived.
    const auto* first = b->GetTile(targets[0].first, targets[0].second);
    // Together with the three frames above this is 63 of the 64 frames, one short of the
    // explosion. The four frames after it end three frames past it.
    RunSeconds(1.0 - 4 * kFrame);
    EXPECT_EQ(b->GetTile(targets[0].first, targets[0].second), first);
    EXPECT_FALSE(b->tilesProcessingExplosionCoroutine.contains(const_cast<engine::SceneObject*>(first)));
    RunSeconds(4 * kFrame);
    EXPECT_TRUE(b->tilesProcessingExplosionCoroutine.contains(const_cast<engine::SceneObject*>(first)));
}

TEST_F(ColourBombCombos, AColourBombWithNothingToAimAtStopsAtOnceAndLeavesAfterItsStay) {
    struct Case {
        // In the first case the lone red is the partner itself and its cell is emptied by the
        // swap, so no target is left. In the second there was never a candy, and the bomb has no
        // partner either.
        const char* name;
        std::vector<std::string> rows;
        bool swapped;  // dragged onto the lone red; otherwise set off by the rocket beside it
    };
    const Case cases[] = {
        {"SwappedOntoTheOnlyRed", {"Xrgb", "gbyg", "bgbU"}, true},
        {"SetOffOnABoardWithoutCandies", {"HXUU", "UUUU"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameBoard* b = Board(c.rows);
        ASSERT_NE(b, nullptr);
        auto* bomb = b->GetTile(1, 0);
        if (c.swapped) {
            bomb = b->GetTile(0, 0);
            StartCombo(*b, {0, 0}, {1, 0});
        } else {
            // One step of the rocket's explosion takes 0.125 seconds. Running just that long
            // reaches the bomb in the next cell, so the bomb's own wait starts from here as it
            // does after a swap.
            Timing().explodePropagationDelay = {0.125f};
            Hit(*b, 0, 0);
            RunSeconds(0.125);
        }
        const float stay = bomb->GetComponent<Tile>()->softKillTime;
        // The bomb must still be active two frames after the wait; a shorter stay would make that
        // check fail for the wrong reason.
        ASSERT_GE(stay, 1.0f);
        const double wait = 1.5;  // electric: nothing is made at the targets
        // Two frames are left on either side of the end of the wait: the animation still runs
        // before it and has stopped after it.
        RunSeconds(wait - 2 * kFrame);
        EXPECT_TRUE(bomb->GetComponent<engine::ui::Animator>()->GetBool("RainbowBomb"));
        RunSeconds(4 * kFrame);
        EXPECT_FALSE(bomb->GetComponent<engine::ui::Animator>()->GetBool("RainbowBomb")) << "stopped at once";
        EXPECT_TRUE(ActivePositions(b->fxPool->electricTrailPool.Get()).empty());
        EXPECT_TRUE(bomb->ActiveSelf());
        RunSeconds(stay);
        ExpectEndedCleanly(*b, bomb);
        // Input is locked by StartCombo, which the second case does not use, so there is no lock
        // to wait for there.
        if (c.swapped) {
            EXPECT_TRUE(RunUntil([&] { return !b->inputLocked; }, 30.0)) << "the swap's combo settles the board";
        }
    }
}

TEST_F(ColourBombCombos, TwoColourBombsTakeEveryCandyAndSetOffAThirdBombWithItsOwnCombo) {
    GameBoard* b = Board({"XXrgbr", "gbHrgb", "rybXyg", "KgrbyM"});
    ASSERT_NE(b, nullptr);
    auto* third = b->GetTile(3, 2);
    auto* rocket = b->GetTile(2, 1);
    auto* cookie = b->GetTile(0, 3);
    auto* candyCombos = b->comboPool->colorBombWithCandyCombo.Get();
    Combo* combo = StartCombo(*b, {0, 0}, {1, 0});
    ASSERT_NE(combo, nullptr);
    // The two-bomb combo has no trails or waits of its own: with no frame run yet, its object is
    // already inactive and the cells below are already empty.
    EXPECT_FALSE(combo->GetObject().ActiveSelf()) << "done in one step";

    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            auto* object = b->GetTile(x, y);
            // Skips the pieces that are checked by themselves and the marshmallow in the last
            // cell, about which this loop claims nothing.
            if (object == rocket || object == cookie || (x == 5 && y == 3)) continue;
            EXPECT_TRUE(b->IsEmptyBlock(object)) << x << ", " << y;
        }
    EXPECT_TRUE(rocket->ActiveSelf());
    // The rocket lies among exploding candies and is still not set off. The third colour bomb is,
    // so the two-bomb combo treats colour bombs differently from other power-ups.
    EXPECT_FALSE(b->tilesProcessingExplosionCoroutine.contains(rocket)) << "only what the explosions reach";
    EXPECT_EQ(b->GetTile(0, 3), cookie);
    // The candies at (0, 2) and (1, 3) went off right beside the cookie, and it keeps all three
    // layers: these explosions do not count as matches for their neighbours.
    EXPECT_EQ(PieceAt<Cookie>(*b, 0, 3)->itemCount, 3);

    // The third bomb runs the candy combo alone, as one set off by an explosion.
    ASSERT_EQ(ActiveIn(candyCombos), 1);
    Combo* own = nullptr;
    for (auto* instance : candyCombos->Component::GetObject().Children())
        if (instance->ActiveSelf()) own = instance->GetComponent<Combo>();
    ASSERT_NE(own, nullptr);
    // Without a swap there is no partner, so tileA is null and the bomb itself is tileB. Code that
    // reads the pair has to cope with that.
    EXPECT_EQ(own->tileA, nullptr);
    EXPECT_EQ(own->tileB, third->GetComponent<Tile>());
    EXPECT_TRUE(b->tilesProcessingExplosionCoroutine.contains(third));

    RunSeconds(6.0);
    ExpectEndedCleanly(*b, third);
    EXPECT_TRUE(RunUntil([&] { return !b->inputLocked; }, 30.0));
}

}  // namespace

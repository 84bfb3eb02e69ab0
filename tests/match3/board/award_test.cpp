// The end-of-level award on the virtual clock: the moves left become power-ups
// one by one, the power-ups go off a few at a time and the win popup opens
// once the board holds none; a tap skips straight to the win popup; and a
// board with moves left but no plain candy ends its award instead of looking
// for a candy for ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "../PieceBoardFixture.h"
#include "engine/random/Random.h"
#include "match3/board/GameBoard.h"
#include "match3/pieces/Tile.h"
#include "match3/pools/VFXTimingManager.h"
#include "match3/scenes/GameScene.h"
#include "match3/ui/GameUi.h"

using namespace Cobbleton::Game::Common;

namespace {

constexpr const char* AwardPopup = "SpecialCandiesAwardPopup";
constexpr const char* WinPopup = "WinPopup";

class Award : public match3_test::ReusedBoardTest {
protected:
    // How many popups of this name the level scene has opened.
    int Opened(const char* name) const {
        const auto& popups = board->gameScene->currentPopups;
        return static_cast<int>(std::count_if(popups.begin(), popups.end(), [name](const auto& popup) {
            return popup && popup->Name().starts_with(name);
        }));
    }

    int PowerupsOnBoard() const {
        return static_cast<int>(std::count_if(board->tiles.begin(), board->tiles.end(), [](auto* tile) {
            return GameBoard::IsSpecialCandy(tile) && tile->ActiveSelf();
        }));
    }

    // Runs frame by frame until `done` holds or `seconds` have passed; the frames run.
    int RunUntil(const std::function<bool()>& done, double seconds) {
        const int limit = static_cast<int>(seconds / FrameStep);
        for (int frame = 1; frame <= limit; ++frame) {
            halvorn_test::RunFrames(1);
            if (done()) return frame;
        }
        return -1;
    }

    // The award as the level's end check starts it: the level has ended first,
    // so the end checks of the award's own settles do nothing.
    void StartAward() {
        board->gameScene->gameFinished = true;
        board->AwardSpecialCandies();
    }

    // The award started with `moves` left, run to the first power-up.
    void AwardUpToTheFirstPowerup(int moves) {
        board->currentLimit = moves;
        StartAward();
        ASSERT_TRUE(board->CurrentlyAwarding());
        RunSeconds(1.0 - FrameStep);
        EXPECT_EQ(Opened(AwardPopup), 0);
        halvorn_test::RunFrames(2);  // the popup's template comes a frame after the request
        EXPECT_EQ(Opened(AwardPopup), 1);
        RunSeconds(1.5 - 2 * FrameStep);
        EXPECT_EQ(PowerupsOnBoard(), 0);
        halvorn_test::RunFrames(1);
    }
};

}  // namespace

TEST_F(Award, FiveMovesLeftBecomeFivePowerupsATenthApartThenGoOffBeforeTheWinPopup) {
    engine::Random::SeedForTests(5);
    board = Board({"cccccc", "cccccc", "cccccc", "cccccc", "cccccc", "cccccc"});
    ASSERT_NE(board, nullptr);
    AwardUpToTheFirstPowerup(5);
    ASSERT_EQ(PowerupsOnBoard(), 1);
    EXPECT_EQ(board->currentLimit, 4);
    EXPECT_EQ(board->gameUi->limitText->text, "4");
    EXPECT_FALSE(board->gameUi->TapToSkipTextActive());

    const double gap = VFXTimingManager::instance()->timeBetweenRewardedPowerupsCreation;
    for (int made = 2; made <= 5; ++made) {
        SCOPED_TRACE(made);
        const int frames = RunUntil([&] { return PowerupsOnBoard() == made; }, 1.0);
        // The first frame at or after the wait's end.
        EXPECT_GE(frames * FrameStep, gap);
        EXPECT_LT(frames * FrameStep, gap + FrameStep);
        EXPECT_EQ(board->currentLimit, 5 - made);
        EXPECT_EQ(board->gameUi->limitText->text, std::to_string(5 - made));
        // Shown once the first power-up's wait is over.
        EXPECT_TRUE(board->gameUi->TapToSkipTextActive());
    }

    // Off they go, then the settle; the win popup waits until none is left.
    bool popupWhilePowerups = false;
    const int frames = RunUntil(
        [&] {
            popupWhilePowerups = popupWhilePowerups || (Opened(WinPopup) > 0 && PowerupsOnBoard() > 0);
            return Opened(WinPopup) > 0;
        },
        30.0);
    ASSERT_GT(frames, 0);
    EXPECT_FALSE(popupWhilePowerups);
    EXPECT_EQ(PowerupsOnBoard(), 0);
    EXPECT_EQ(board->currentLimit, 0);
    EXPECT_FALSE(board->gameUi->TapToSkipTextActive());
    EXPECT_FALSE(board->awardCoroutine.IsRunning());
    RunSeconds(2.0);
    EXPECT_EQ(Opened(WinPopup), 1);
    EXPECT_TRUE(board->CurrentlyAwarding());
}

TEST_F(Award, PowerupsGoOffAtMostThreeARoundAQuarterSecondApart) {
    // Plain candies no two of which touch, walled in by blocks no explosion
    // breaks, and airplanes only: every explosion is one the award started.
    board = Board({"rUrUr", "UUUUU", "rUrUU"});
    ASSERT_NE(board, nullptr);
    board->specialCandyAwardProbabilityEndpoints = {0, 0, 0, 100};
    AwardUpToTheFirstPowerup(5);
    ASSERT_GT(RunUntil([&] { return PowerupsOnBoard() == 5; }, 1.0), 0);
    for (auto* tile : board->tiles) {
        if (GameBoard::IsSpecialCandy(tile)) {
            EXPECT_NE(tile->GetComponent<Airplane>(), nullptr);
        }
    }

    std::set<engine::SceneObject*> seen;
    std::vector<std::pair<int, int>> rounds;  // frame, explosions started in it
    int frame = 0;
    const int popupFrame = [&] {
        for (; frame < 20 * 64; ++frame) {
            halvorn_test::RunFrames(1);
            int started = 0;
            for (auto* exploding : board->tilesProcessingExplosionCoroutine)
                if (exploding->GetComponent<Airplane>() && seen.insert(exploding).second) ++started;
            if (started) rounds.emplace_back(frame, started);
            if (Opened(WinPopup) > 0) return frame;
        }
        return -1;
    }();
    ASSERT_GT(popupFrame, 0);
    ASSERT_EQ(rounds.size(), 2u);
    EXPECT_EQ(rounds[0].second, 3);
    EXPECT_EQ(rounds[1].second, 2);
    EXPECT_EQ(seen.size(), 5u);
    const VFXTimingManager& timing = *VFXTimingManager::instance();
    EXPECT_GE((rounds[1].first - rounds[0].first) * FrameStep, timing.timeBetweenRewardedPowerupsExplosion);
    EXPECT_LT((rounds[1].first - rounds[0].first) * FrameStep,
              timing.timeBetweenRewardedPowerupsExplosion + 2 * FrameStep);
    // The last round's wait, the settle, then the popup's own delay.
    EXPECT_GE((popupFrame - rounds[1].first) * FrameStep,
              timing.timeBetweenRewardedPowerupsExplosion + timing.endGamePopupDelay);
    EXPECT_EQ(PowerupsOnBoard(), 0);
}

TEST_F(Award, TheDrawFollowsTheProbabilityEndpoints) {
    board = Board({"r"});
    ASSERT_NE(board, nullptr);
    const auto creation = board->GetAwardedSpecialCandyCreationFunction({});
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::SeedForTests(seed);
        const int roll = engine::Random::Range(100);
        engine::Random::SeedForTests(seed);
        GameBoard::TileObject made = creation(0, 0);
        ASSERT_NE(made, nullptr);
        ASSERT_EQ(board->GetTile(0, 0), made);
        const auto* rocket = made->GetComponent<UniversalRocket>();
        SCOPED_TRACE(roll);
        if (roll < 35) {
            ASSERT_NE(rocket, nullptr);
            EXPECT_EQ(rocket->direction, UniversalRocketDirection::Horizontal);
        } else if (roll < 70) {
            ASSERT_NE(rocket, nullptr);
            EXPECT_EQ(rocket->direction, UniversalRocketDirection::Vertical);
        } else if (roll < 90) {
            EXPECT_NE(made->GetComponent<UniversalBomb>(), nullptr);
        } else {
            EXPECT_NE(made->GetComponent<Airplane>(), nullptr);
        }
        board->ReturnTileToPool(made);
    }
    // What counts as a plain candy and what as a power-up.
    board = Board({"rHVBAXk"});
    ASSERT_NE(board, nullptr);
    const std::string plain = "1000000", special = "0111110";
    for (int x = 0; x < 7; ++x) {
        EXPECT_EQ(GameBoard::IsNormalCandy(board->GetTile(x, 0)), plain[x] == '1') << x;
        EXPECT_EQ(GameBoard::IsSpecialCandy(board->GetTile(x, 0)), special[x] == '1') << x;
    }
    EXPECT_FALSE(GameBoard::IsNormalCandy(nullptr));
    EXPECT_FALSE(GameBoard::IsSpecialCandy(nullptr));
}

TEST_F(Award, ATapOpensTheWinPopupAtOnceAndStopsTheAward) {
    engine::Random::SeedForTests(9);
    board = Board({"ccccc", "ccccc", "ccccc", "ccccc", "ccccc"});
    ASSERT_NE(board, nullptr);
    AwardUpToTheFirstPowerup(5);
    // Before the tap-to-skip text shows, a tap does nothing.
    board->SkipAward();
    EXPECT_EQ(Opened(WinPopup), 0);
    EXPECT_TRUE(board->awardCoroutine.IsRunning());

    ASSERT_GT(RunUntil([&] { return board->gameUi->TapToSkipTextActive(); }, 1.0), 0);
    const int made = PowerupsOnBoard();
    const int limit = board->currentLimit;
    board->SkipAward();
    halvorn_test::RunFrames(1);  // the popup's template comes a frame after the request
    EXPECT_EQ(Opened(WinPopup), 1);
    EXPECT_FALSE(board->gameUi->TapToSkipTextActive());
    EXPECT_FALSE(board->awardCoroutine.IsRunning());
    RunSeconds(5.0);
    EXPECT_EQ(PowerupsOnBoard(), made);
    EXPECT_EQ(board->currentLimit, limit);
    EXPECT_EQ(Opened(WinPopup), 1);
}

TEST_F(Award, ATapDuringTheSettleStopsTheSettleToo) {
    engine::Random::SeedForTests(11);
    board = Board({"ccc", "ccc", "ccc"});
    ASSERT_NE(board, nullptr);
    AwardUpToTheFirstPowerup(1);
    ASSERT_GT(RunUntil([&] { return board->applyGravityCoroutine.IsRunning(); }, 10.0), 0);
    ASSERT_TRUE(board->gameUi->TapToSkipTextActive());
    board->SkipAward();
    EXPECT_FALSE(board->applyGravityCoroutine.IsRunning());
    EXPECT_FALSE(board->awardCoroutine.IsRunning());
    halvorn_test::RunFrames(1);
    EXPECT_EQ(Opened(WinPopup), 1);
    RunSeconds(3.0);
    EXPECT_EQ(Opened(WinPopup), 1);
}

TEST_F(Award, MovesLeftWithoutPlainCandiesEndTheCreationAndStillWin) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int moves;
        int made;
    };
    const Case cases[] = {
        {"no plain candy at all", {"UMU", "UUU"}, 5, 0},
        {"fewer plain candies than moves", {"rUg", "UUU"}, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The popups of the case before go with it.
        while (board && !board->gameScene->currentPopups.empty()) board->gameScene->CloseCurrentPopup();
        board = Board(c.rows);
        ASSERT_NE(board, nullptr);
        board->specialCandyAwardProbabilityEndpoints = {0, 0, 0, 100};
        board->currentLimit = c.moves;
        StartAward();
        int mostPowerups = 0;
        const int frames = RunUntil(
            [&] {
                mostPowerups = std::max(mostPowerups, PowerupsOnBoard());
                return Opened(WinPopup) > 0;
            },
            10.0);
        ASSERT_GT(frames, 0);
        EXPECT_EQ(mostPowerups, c.made);
        // The moves no candy could take stay unawarded.
        EXPECT_EQ(board->currentLimit, c.moves - c.made);
        EXPECT_FALSE(board->awardCoroutine.IsRunning());
    }
}

// The clock: its sync and the error for a timestamp asked before it, the
// developer offset in development and production builds, and the one-second
// lives tick on game time (TimerUpdated while lives are short, at most one
// life per tick once the refill time has been reached, none while paused).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "data/player/Player.h"
#include "engine/core/SceneObject.h"
#include "engine/json/Json.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "frame/AppInterface.h"
#include "frame/Singleton.h"
#include "frame/time/TimeServiceManager.h"
#include "frame/config/GameConfig.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"
#include "telemetry/analytics/AnalyticsManager.h"

namespace {

constexpr std::int64_t T0 = 1'700'000'000;
constexpr const char* kBeforeSync = "A call to timestamp was made before time was synced.";

class TimeServiceTest : public testing::Test {
protected:
    void SetUp() override {
        // The device clock follows game time, whole seconds from T0.
        TimeServiceManager::SetDeviceClock(
            [] { return T0 + static_cast<std::int64_t>(std::llround(engine::Time::TimeSinceStart())); });
        app = Halvorn::Util::Singleton<AppInterface>::CreateInstance();
        app->GetObject().AddComponent<AnalyticsManager>();
        engine::FromJson(engine::Json{{"IsProduction", false}}, config);
        app->Config = &config;
        clock =
            engine::SceneObject::Create("TimeServiceManager", &app->GetObject())->AddComponent<TimeServiceManager>();
        app->TimeServiceManager = clock;
    }
    void TearDown() override {
        Player::instance.reset();
        Halvorn::Util::Singleton<AnalyticsManager>::SetInstance(nullptr);
        Halvorn::Util::Singleton<AppInterface>::DestroyInstance();
        TimeServiceManager::ResetDeviceClock();
    }

    void Sync() { auto done = clock->CalculateServerOffset(); }

    // A player of 5 lives at most, 10 s per life, with `lives` left; each
    // lost life is scheduled now, so the first comes back 10 s from now.
    Player& MakePlayer(std::int32_t lives) {
        PlayerConfig start;
        start.initialLives = 5;
        start.refillTimeInSecPerLife = 10;
        Player::instance = std::make_unique<Player>(start);
        Player::instance->inventory.SetLives(lives);
        return *Player::instance;
    }

    // Runs the first frame (the clock schedules its tick), then `seconds`
    // seconds of frames, noting after each second how many TimerUpdated
    // raises there have been and the lives the player holds.
    std::vector<std::pair<int, int>> RunSeconds(int seconds) {
        auto raised = std::make_shared<int>(0);
        clock->TimerUpdated.Add([raised] { ++*raised; });
        halvorn_test::RunFrames(1);
        std::vector<std::pair<int, int>> seen;
        for (int s = 0; s < seconds; ++s) {
            halvorn_test::RunFrames(30);  // the virtual clock runs 30 frames a second
            seen.emplace_back(*raised, Player::instance->inventory.Lives());
        }
        return seen;
    }

    GameConfig config;
    AppInterface* app = nullptr;
    TimeServiceManager* clock = nullptr;
};

TEST_F(TimeServiceTest, ATimestampBeforeTheSyncIsLoggedAndStillAnswered) {
    halvorn_test::ExpectError(kBeforeSync);
    EXPECT_EQ(clock->Timestamp(), static_cast<double>(T0));

    auto sync = clock->CalculateServerOffset();
    EXPECT_TRUE(sync.IsCompletedSuccessfully()) << "the sync completes at once";
    EXPECT_EQ(clock->Timestamp(), static_cast<double>(T0));
    EXPECT_EQ(halvorn_test::LogCapture::Current().Count(engine::LogLevel::Error, kBeforeSync), 1);
}

TEST_F(TimeServiceTest, DebugCheatTimeMovesTheClockInDevelopmentOnly) {
    Sync();
    struct Case {
        bool production;
        std::int32_t minutes;
        double moved;
    };
    // minutes x 60 is taken in 32 bits: 40,000,000 minutes wrap to a step back.
    const Case cases[] = {{false, 60, 3600}, {true, 60, 0}, {false, 40'000'000, 2'400'000'000.0 - 4'294'967'296.0}};
    for (const auto& c : cases) {
        engine::FromJson(engine::Json{{"IsProduction", c.production}}, config);
        const double before = clock->Timestamp();
        clock->AddDebugCheatTime(c.minutes);
        EXPECT_EQ(clock->Timestamp() - before, c.moved) << (c.production ? "production " : "development ") << c.minutes;
    }
}

TEST_F(TimeServiceTest, RemainingTimeCountsToTheFirstRefillAndIsNegativeWithoutOne) {
    Sync();
    MakePlayer(5);
    EXPECT_EQ(clock->TimeRemainingInSecondsUntilNextRefill(), -static_cast<double>(T0));
    Player::instance->inventory.SetLives(4);
    EXPECT_EQ(clock->TimeRemainingInSecondsUntilNextRefill(), 10.0);
}

TEST_F(TimeServiceTest, TheTickDoesNothingAtFullLives) {
    Sync();
    MakePlayer(5);
    EXPECT_EQ(RunSeconds(3), (std::vector<std::pair<int, int>>{{0, 5}, {0, 5}, {0, 5}}));
}

TEST_F(TimeServiceTest, TheTickRaisesEachSecondAndGivesTheLifeWhenItsTimeIsReached) {
    Sync();
    MakePlayer(4);  // the life comes back at T0 + 10
    const auto seen = RunSeconds(12);
    std::vector<std::pair<int, int>> expected;
    for (int s = 1; s <= 9; ++s) expected.emplace_back(s, 4);
    expected.emplace_back(10, 5);  // remaining 0 counts: the refill equal to now
    expected.emplace_back(10, 5);  // full again: nothing raised
    expected.emplace_back(10, 5);
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(Player::instance->LifeRefillTimestamps().empty());
}

TEST_F(TimeServiceTest, AfterALongAbsenceOverdueLivesComeBackOnePerTick) {
    Sync();
    Player& player = MakePlayer(2);
    player.SetLifeRefillTimestamps({T0 - 300.0, T0 - 200.0, T0 - 100.0});
    EXPECT_EQ(RunSeconds(4), (std::vector<std::pair<int, int>>{{1, 3}, {2, 4}, {3, 5}, {3, 5}}));
}

// A boot that made no player is broken; the tick says so once (not every
// second of the run) instead of crashing, and picks up once a player exists.
TEST_F(TimeServiceTest, WithoutAPlayerTheTickFailsLoudlyOnceAndKeepsTicking) {
    Sync();
    constexpr const char* kNoPlayer = "Player.instance is null";
    EXPECT_THROW(clock->TimeRemainingInSecondsUntilNextRefill(), std::logic_error);
    halvorn_test::ExpectError(kNoPlayer);
    halvorn_test::RunFrames(301);  // the first frame, then ten ticks
    Player& player = MakePlayer(4);
    player.SetLifeRefillTimestamps({T0 - 1.0});
    halvorn_test::RunFrames(30);
    EXPECT_EQ(player.inventory.Lives(), 5);
    // Gone again: said again, once.
    Player::instance.reset();
    halvorn_test::ExpectError(kNoPlayer);
    halvorn_test::RunFrames(90);
}

// Game time stands still in the background while the device's clock goes on:
// both refills fall due away, and the ticks after the return give them back
// one at a time.
TEST_F(TimeServiceTest, NoTicksWhilePausedAndTheFirstOnReturnGivesOneLife) {
    Sync();
    double away = 0;
    TimeServiceManager::SetDeviceClock(
        [&away] { return T0 + static_cast<std::int64_t>(std::llround(engine::Time::TimeSinceStart() + away)); });
    Player& player = MakePlayer(3);
    player.SetLifeRefillTimestamps({T0 + 2.0, T0 + 4.0});
    engine::Application::Get().NotifyPause(true);
    away = 6;
    EXPECT_EQ(RunSeconds(6), (std::vector<std::pair<int, int>>(6, {0, 3})));
    engine::Application::Get().NotifyPause(false);
    halvorn_test::RunFrames(31);  // the clock's first frame, then its first tick
    EXPECT_EQ(player.inventory.Lives(), 4);
    halvorn_test::RunFrames(30);
    EXPECT_EQ(player.inventory.Lives(), 5);
}

}  // namespace

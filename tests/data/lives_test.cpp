/*
 * Moves a player's lives up and down against a clock set by hand and checks the refill times that
 * result. A change goes in through the inventory, the player adjusts its schedule, and the tests
 * read back the schedule, balances, event journal and analytics records. Refills are spaced 1800
 * apart and the cap is five lives. A lives change made before StartClock leaves the schedule as it
 * was, so tests that expect refills start the clock first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PlayerFixture.h"

namespace {

using data_test::MakeConfig;
using data_test::PlayerFixture;
using data_test::RecordInventoryEvents;
using Change = halvorn_test::TestAnalytics::CurrencyChange;

constexpr double T = data_test::kT;

// One step of a schedule scenario: move the clock to `at`, change the lives,
// then expect the schedule (offsets from T).
struct ScheduleStep {
    double at;
    std::function<void(Player&)> change;
    std::vector<double> expected;
};

struct ScheduleCase {
    const char* name;
    // Set after the clock starts and before the first step, so a start below five already has
    // refills waiting: 3 gives {1800, 3600} in OtherCurrenciesLeaveItAlone.
    std::int32_t startLives;
    std::vector<ScheduleStep> steps;
};

class LivesSchedule : public PlayerFixture, public testing::WithParamInterface<ScheduleCase> {};

TEST_P(LivesSchedule, HoldsOneRefillPerMissingLife) {
    Player& player = NewPlayer();
    StartClock();
    player.inventory.SetLives(GetParam().startLives);
    for (const auto& step : GetParam().steps) {
        // The clock must move before the change, because a loss with nothing scheduled counts from
        // the current time: at 5000 it gives 6800.
        now = static_cast<std::int64_t>(T + step.at);
        step.change(player);
        std::vector<double> expected;
        for (double offset : step.expected) expected.push_back(T + offset);
        EXPECT_EQ(player.LifeRefillTimestamps(), expected) << "after the change at T+" << step.at;
    }
}

// The lambda keeps its own copy of the number, since it sits in the parameter table and runs after
// this function has returned.
auto SetLives(std::int32_t lives) {
    return [lives](Player& p) { p.inventory.SetLives(lives); };
}
auto AddLives(std::int32_t lives) {
    return [lives](Player& p) { p.inventory.AddCurrency("lives", lives); };
}

// In FallAndRise the loss at 100 adds 3600 + 1800 = 5400, not 1900, and the life gained at 200
// removes 1800. InDebt starts at 1 with four refills waiting, so falling to -2 adds only a fifth,
// 9000. Rising to 3 then drops three of them, since the count climbs from 0 and not from -2.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, LivesSchedule,
    testing::Values(
        // A loss while others refill comes back after the last one scheduled;
        // a life back uses up the earliest refill.
        ScheduleCase{"FallAndRise",
                     5,
                     {{0, SetLives(3), {1800, 3600}},
                      {100, SetLives(2), {1800, 3600, 5400}},
                      {200, AddLives(1), {3600, 5400}},
                      {300, SetLives(5), {}}}},
        // Once empty, the next loss counts from now.
        ScheduleCase{"EmptyAgainCountsFromNow",
                     5,
                     {{0, SetLives(4), {1800}}, {10, SetLives(5), {}}, {5000, SetLives(4), {6800}}}},
        ScheduleCase{"AllLostAtOnce", 5, {{0, SetLives(0), {1800, 3600, 5400, 7200, 9000}}}},
        // Lives below 0 count as none: the schedule never holds more refills
        // than the maximum, however deep the debt (no overflow, no runaway list).
        ScheduleCase{"InDebt", 1, {{0, SetLives(-2), {1800, 3600, 5400, 7200, 9000}}, {1, SetLives(3), {7200, 9000}}}},
        ScheduleCase{"LowestLives", 5, {{0, SetLives(INT32_MIN), {1800, 3600, 5400, 7200, 9000}}}},
        ScheduleCase{"BillionInDebt", 0, {{0, SetLives(-1'000'000'000), {1800, 3600, 5400, 7200, 9000}}}},
        ScheduleCase{"AboveTheCapEmptiesIt",
                     5,
                     {{0, SetLives(2), {1800, 3600, 5400}}, {1, SetLives(7), {}}, {2, AddLives(-1), {}}}},
        ScheduleCase{
            "OtherCurrenciesLeaveItAlone", 3, {{900, [](Player& p) { p.inventory.SetCash(1); }, {1800, 3600}}}}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(PlayerFixture, LivesFallingFromTheStartScheduleFromNow) {
    Player& player = NewPlayer();
    StartClock();
    player.inventory.SetLives(3);
    EXPECT_EQ(player.LifeRefillTimestamps(), (std::vector<double>{T + 1800, T + 3600}));
    EXPECT_DOUBLE_EQ(player.GetNextLifeRefillTimestamp(), T + 1800);
    EXPECT_FALSE(player.IsFullOnLives());
}

// With a clock, the return to 5 would empty the list. The two entries are set by hand so that an
// unwanted edit would show.
TEST_F(PlayerFixture, LivesChangedBeforeTheClockExistsLeaveTheScheduleAlone) {
    Player& player = NewPlayer();
    player.SetLifeRefillTimestamps({T + 5, T + 10});
    player.inventory.SetLives(1);
    player.inventory.SetLives(5);
    EXPECT_EQ(player.LifeRefillTimestamps(), (std::vector<double>{T + 5, T + 10}));

    // Also when the locator exists but holds no clock, and when there is no locator at all.
    AppInterface::SetInstance(nullptr);
    player.inventory.SetLives(0);
    EXPECT_EQ(player.LifeRefillTimestamps(), (std::vector<double>{T + 5, T + 10}));
}

TEST_F(PlayerFixture, LivesAboveTheMaximumAreFullWithNothingToRefill) {
    Player& player = NewPlayer();
    StartClock();
    player.inventory.SetLives(7);
    EXPECT_TRUE(player.LifeRefillTimestamps().empty());
    EXPECT_TRUE(player.IsFullOnLives());
    // Zero stands for no refill waiting, so it must not be read as a time.
    EXPECT_EQ(player.GetNextLifeRefillTimestamp(), 0.0);
    EXPECT_EQ(player.inventory.Lives(), 7);
}

TEST_F(PlayerFixture, RefillLifeAfterTimerCompleteGivesOneLifeThenBadgesThenTheRecord) {
    Player& player = NewPlayer();
    StartClock();
    player.inventory.SetLives(3);
    // Subscribed only after the set-up loss, so the journal holds nothing but the refill's own
    // events.
    RecordInventoryEvents(player.inventory, journal);
    now = static_cast<std::int64_t>(T + 1800);

    player.RefillLifeAfterTimerComplete();

    EXPECT_EQ(player.inventory.Lives(), 4);
    EXPECT_EQ(player.LifeRefillTimestamps(), (std::vector<double>{T + 3600}));
    // Zero records at the badge update shows that the analytics record is written after it.
    EXPECT_EQ(*journal, (data_test::Journal{"livesUpdate", "inventoryUpdate", "UpdateBadges after 0 records"}));
    EXPECT_EQ(analytics->CurrencyChanges(),
              (std::vector<Change>{{"lives", 1, "freeLivesRefill", "freeLivesRefill", "reward"}}));
}

TEST_F(PlayerFixture, RefillLifeWithoutABottomHudStillRecords) {
    Player& player = NewPlayer();
    StartClock();
    player.inventory.SetLives(4);
    // With no HUD the badge step is skipped, which leaves the journal empty, but the analytics
    // record must still follow.
    BottomHud::instance = nullptr;
    player.RefillLifeAfterTimerComplete();
    EXPECT_EQ(player.inventory.Lives(), 5);
    EXPECT_TRUE(player.LifeRefillTimestamps().empty());
    EXPECT_EQ(analytics->CurrencyChanges().size(), 1u);
    EXPECT_TRUE(journal->empty());
}

TEST_F(PlayerFixture, RefillLivesToFullAtTwoOfFivePaysAndRecordsSpendThenReward) {
    Player& player = NewPlayer(MakeConfig(5, 120));
    StartClock();
    player.inventory.SetLives(2);
    ASSERT_EQ(player.LifeRefillTimestamps().size(), 3u);

    player.RefillLivesToFull();

    EXPECT_EQ(player.inventory.Cash(), 70);
    EXPECT_EQ(player.inventory.Lives(), 5);
    EXPECT_TRUE(player.LifeRefillTimestamps().empty());
    // One record at the badge update places it between the two: the spend comes first, then the
    // badges, then the reward.
    EXPECT_EQ(*journal, (data_test::Journal{"UpdateBadges after 1 records"}));
    EXPECT_EQ(analytics->CurrencyChanges(),
              (std::vector<Change>{{"cash", 50, "coinLivesRefill", "purchasedLives", "spend"},
                                   {"lives", 3, "coinLivesRefill", "purchasedLives", "reward"}}));
}

// The price is flat: five missing lives cost 50 here, as three do above, so 20 becomes -30. The
// caller has to ask HasEnoughCoinsToRefillLives first.
TEST_F(PlayerFixture, RefillLivesToFullDoesNotTestAffordability) {
    Player& player = NewPlayer(MakeConfig(5, 20));
    player.inventory.SetLives(0);
    player.RefillLivesToFull();
    EXPECT_EQ(player.inventory.Cash(), -30);
    EXPECT_EQ(player.inventory.Lives(), 5);
}

struct CoinsCase {
    const char* name;
    std::int32_t cash;
    bool enough;
};

class RefillCoins : public PlayerFixture, public testing::WithParamInterface<CoinsCase> {};

// The cost is 50 and the bound is inclusive. Lives are full here, so only cash decides the answer.
TEST_P(RefillCoins, HasEnoughCoinsComparesCashWithTheCost) {
    Player& player = NewPlayer(MakeConfig(5, GetParam().cash));
    EXPECT_EQ(player.HasEnoughCoinsToRefillLives(), GetParam().enough);
}

INSTANTIATE_TEST_SUITE_P(Cash, RefillCoins,
                         testing::Values(CoinsCase{"Short", 49, false}, CoinsCase{"Exact", 50, true},
                                         CoinsCase{"More", 51, true}, CoinsCase{"InDebt", -1, false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace

// The switch between the meta game and a level, driven as the game drives it:
// the level scene loads over the main scene, the level's results go through
// the puzzle's currencies, and the return flies the win into the top HUD.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SwitchFixture.h"
#include "engine/ui/Text.h"
#include "frame/menus/AlertMenu.h"
#include "match3/SceneTransition.h"
#include "match3/analytics/EventLogger.h"
#include "match3/board/GameBoard.h"
#include "supergame/doobers/DooberManager.h"
#include "supergame/hud/TopHud.h"
#include "supergame/hud/UICurrencyDisplay.h"

namespace {

using match3_test::SwitchTest;
using Currency = Cobbleton::Game::Common::CurrencyManager::CurrencyType;
using LevelState = GameSwitchManager::LevelState;
using TransitType = GameSwitchManager::TransitType;

// Each row gives the level last played, the state it was left in and the level that must be
// offered next. Level 7 in WinRewardsClaimed gives 8, while 7 in InProgress, Win or Lose gives 7
// again. Level 0 in NotStarted gives 1, so a player with no history begins at level 1.
struct PotentialCase {
    const char* name;
    int lastLevel;
    LevelState state;
    int expected;
};

class PotentialLevel : public SwitchTest, public testing::WithParamInterface<PotentialCase> {};

// The two player fields are written directly and no level is loaded, so a failing row points at
// the rule in PotentialLevel and not at the scene switch.
TEST_P(PotentialLevel, MovesOnOnlyOnceTheWinIsClaimed) {
    Player::instance->lastPlayedMatch3Level = GetParam().lastLevel;
    Player::instance->lastPlayedMatch3LevelState = GetParam().state;
    EXPECT_EQ(GameSwitchManager::instance().PotentialLevel(), GetParam().expected);
}

// The lambda turns each row's name into the suffix of its test name, so names must be unique and
// free of spaces and punctuation, or GoogleTest rejects them.
INSTANTIATE_TEST_SUITE_P(Cases, PotentialLevel,
                         testing::Values(PotentialCase{"NewPlayer", 0, LevelState::NotStarted, 1},
                                         PotentialCase{"Claimed", 7, LevelState::WinRewardsClaimed, 8},
                                         PotentialCase{"Abandoned", 7, LevelState::InProgress, 7},
                                         PotentialCase{"WonButNotFlown", 7, LevelState::Win, 7},
                                         PotentialCase{"Lost", 7, LevelState::Lose, 7}),
                         [](const auto& test) { return std::string(test.param.name); });

// Checks the entry in two stages: what TransitGame has written by the time it returns, and what
// holds only after frames have run and the level has started.
TEST_F(SwitchTest, EnteringLoadsTheLevelOverTheHiddenMetaGameWithThePlayersCurrencies) {
    auto& games = GameSwitchManager::instance();
    EXPECT_TRUE(MetaGameShown());
    // Level 1 with its rewards claimed makes level 2 the next one, so each 2 expected below shows
    // that the entry moved on from the stored level.
    Player::instance->lastPlayedMatch3Level = 1;
    Player::instance->lastPlayedMatch3LevelState = LevelState::WinRewardsClaimed;
    ASSERT_TRUE(games.TransitGame(TransitType::TransitFromSupergameToMatch3));
    EXPECT_FALSE(games.TransitGame(TransitType::TransitFromSupergameToMatch3)) << "a second switch while loading";
    // No frame has run since the switch was accepted, so the player's record, the puzzle's
    // selected level and the currency copies must all be set before the call returns. The level
    // can then read them as soon as it loads.
    EXPECT_EQ(Player::instance->lastPlayedMatch3Level, 2);
    EXPECT_EQ(Player::instance->lastPlayedMatch3LevelState, LevelState::InProgress);
    EXPECT_EQ(puzzle->lastSelectedLevel, 2);
    auto& currencies = Cobbleton::Game::Common::CurrencyManager::instance();
    EXPECT_EQ(currencies.GetCurrency(Currency::Coins), 250);
    EXPECT_EQ(currencies.GetCurrency(Currency::Lives), 5);
    EXPECT_EQ(LevelScene(), nullptr) << "the load completes on a later frame";
    EXPECT_EQ(starts, 0);

    // RunUntil gives up after a limited number of frames and returns false, so a load that never
    // finishes fails here and does not hang the test.
    ASSERT_TRUE(RunUntil([this] { return starts > 0; }));
    // The refused second call must not have queued a load of its own, which would show as a second
    // start.
    EXPECT_EQ(starts, 1);
    halvorn_test::RunFrames(1);
    ASSERT_NE(LevelScene(), nullptr);
    ASSERT_NE(LevelController(), nullptr);
    EXPECT_EQ(LevelController()->GetLoadedLevel(), 2);
    EXPECT_TRUE(MetaGameHidden());
    EXPECT_FALSE(CameraOf("Camera_1170x2532")->Enabled());
    EXPECT_FALSE(CameraOf("Camera_3D")->Enabled());
    EXPECT_FALSE(games.TransitGame(TransitType::TransitFromSupergameToMatch3)) << "a second switch in a level";
    EXPECT_TRUE(games.CannotLoadMatch3());
    // The level's events go to analytics through the callback handed over.
    const auto& logging = Cobbleton::Game::Common::EventLogger::instance().loggingCallback;
    // The callback is called directly a few lines down, so an unset one has to end the test here.
    ASSERT_TRUE(logging);
    // Entering may already have logged events under this name, so the check compares with the
    // count from before the call and expects exactly one more.
    const auto before = analytics->Records("puzzleuievents").size();
    Cobbleton::Game::Common::EventLogger::Fields fields;
    fields["action"] = std::string("Settings");
    logging("puzzleuievents", fields);
    ASSERT_EQ(analytics->Records("puzzleuievents").size(), before + 1);
    EXPECT_EQ(analytics->Records("puzzleuievents").back().at("action"), "Settings");
}

// A refusal must also give back whatever it took: if CannotLoadMatch3 stayed true after a failed
// attempt, later entries would be refused as well. That is why it is checked after both refusals.
TEST_F(SwitchTest, EnteringIsRefusedWithoutALifeOrALevelAndLeavesTheLocksFree) {
    auto& games = GameSwitchManager::instance();
    inventory().SetLives(0);
    EXPECT_FALSE(games.CouldStartMatch3());
    EXPECT_FALSE(games.TransitGame(TransitType::TransitFromSupergameToMatch3));
    EXPECT_FALSE(games.CannotLoadMatch3());
    // With the lives back at 5, the missing level is the one reason left for the second refusal.
    inventory().SetLives(5);
    Player::instance->lastPlayedMatch3Level = 6;
    Player::instance->lastPlayedMatch3LevelState = LevelState::WinRewardsClaimed;  // no level 7 ships
    EXPECT_FALSE(games.TransitGame(TransitType::TransitFromSupergameToMatch3));
    EXPECT_FALSE(games.CannotLoadMatch3());
    // A load completes on a later frame, so a few frames must pass before the absent level scene
    // proves anything.
    halvorn_test::RunFrames(3);
    EXPECT_EQ(LevelScene(), nullptr);
    EXPECT_EQ(Player::instance->lastPlayedMatch3LevelState, LevelState::WinRewardsClaimed) << "nothing was entered";
}

// The reward is the only input that varies; the expected balances are computed from it, starting
// from the 250 coins the player holds on entry.
struct WinCase {
    const char* name;
    std::int32_t cashReward;
};

class WonLevel : public SwitchTest, public testing::WithParamInterface<WinCase> {};

// The flights carry and settle exactly what the win credited, whatever the
// level's coin reward; a reward of 0 flies no coins and still ends the return.
TEST_P(WonLevel, TheReturnFliesAndSettlesWhatTheWinCredited) {
    const std::int32_t reward = GetParam().cashReward;
    EnterLevel();
    WinLevel(reward);
    // The inventory keeps two figures. The balance includes the reward at once, while the visible
    // quantity leaves out what is still pending. With a reward of 40 the balance is 290 and the
    // visible quantity stays 250 until the return has settled it.
    EXPECT_EQ(inventory().Cash(), 250 + reward);
    EXPECT_EQ(inventory().Stars(), 3);
    EXPECT_EQ(inventory().VisibleQuantity("cash"), 250) << "pending until the coins land";
    EXPECT_EQ(inventory().VisibleQuantity("star"), 0);

    auto& games = GameSwitchManager::instance();
    ASSERT_TRUE(games.TransitGame(TransitType::TransitFromMatch3ToSupergame));
    EXPECT_FALSE(games.TransitGame(TransitType::TransitFromMatch3ToSupergame)) << "a second return while flying";
    EXPECT_TRUE(engine::SceneManager::FindObject("TopHud")->GetComponent<TopHud>()->IsShown())
        << "the top bar shows for the flights";
    // With a reward of 0 there are no coins to wait for, so neither the number of flights nor the
    // presence of the level scene is checked in that row.
    if (reward > 0) {
        EXPECT_GT(DooberManager::instance->FlyingCount(), 1u);
        EXPECT_NE(LevelScene(), nullptr) << "the level stays until the coins land";
    }
    ASSERT_TRUE(RunUntil([this] { return ends > 0; }));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(LevelScene(), nullptr);
    // The visible quantities have now caught up with the balances: a reward of 40 shows 290 coins,
    // and the three stars are no longer pending.
    EXPECT_EQ(inventory().VisibleQuantity("cash"), 250 + reward);
    EXPECT_EQ(inventory().VisibleQuantity("star"), 3);
    EXPECT_EQ(inventory().pendingQuantitiesByIdentifier["star"], 0);
    EXPECT_EQ(inventory().Lives(), 5);
    EXPECT_EQ(Player::instance->lastPlayedMatch3LevelState, LevelState::WinRewardsClaimed);
    // The state became WinRewardsClaimed during the return, which is what moves the player from
    // level 1 to level 2.
    EXPECT_EQ(games.PotentialLevel(), 2);
    EXPECT_TRUE(MetaGameShown());
    EXPECT_TRUE(CameraOf("Camera_1170x2532")->Enabled());
    // Both locks must be free again, or the player could not enter the next level or come back
    // from it.
    EXPECT_FALSE(games.CannotLoadMatch3());
    EXPECT_FALSE(games.CannotUnloadMatch3());
    // The label is compared as well as the inventory, since the counter keeps its own text and
    // could lag behind the settled amount.
    const auto* cashCounter = engine::SceneManager::FindObject("CashCounter")->GetComponent<UICurrencyDisplay>();
    EXPECT_EQ(cashCounter->amountText->text, std::to_string(250 + reward));
}

// None takes the path without coins; the other rows use different amounts so that a fixed number
// of coins per flight cannot pass for the right total.
INSTANTIATE_TEST_SUITE_P(Rewards, WonLevel,
                         testing::Values(WinCase{"Hundred", 100}, WinCase{"Forty", 40}, WinCase{"FiveHundred", 500},
                                         WinCase{"None", 0}),
                         [](const auto& test) { return std::string(test.param.name); });

// The flight needs a counter to land on. Without one, the pending coins still have to settle and
// the return still has to end.
TEST_F(SwitchTest, AMissingCounterSkipsItsFlightAndTheReturnStillCompletes) {
    EnterLevel();
    WinLevel(100);
    // The search includes inactive objects because the meta game is hidden while a level is shown.
    engine::Destroy(engine::SceneManager::FindObject("CashCounter", engine::Inactive::Include));
    // The frame lets the destruction take effect before the return looks for the counter.
    halvorn_test::RunFrames(1);
    ASSERT_TRUE(GameSwitchManager::instance().TransitGame(TransitType::TransitFromMatch3ToSupergame));
    EXPECT_TRUE(halvorn_test::LogCapture::Current().Contains(engine::LogLevel::Warning,
                                                             "No UICurrencyDisplay found for currency with ID: cash"));
    ASSERT_TRUE(RunUntil([this] { return ends > 0; }));
    // 250 coins plus the reward of 100 are visible although no coin could fly to the counter.
    EXPECT_EQ(inventory().VisibleQuantity("cash"), 350);
    EXPECT_EQ(inventory().VisibleQuantity("star"), 3);
    EXPECT_EQ(Player::instance->lastPlayedMatch3LevelState, LevelState::WinRewardsClaimed);
}

// Follows one life through its whole cycle: lost with the level, recorded in analytics, queued for
// refill and given back once the clock has moved on.
TEST_F(SwitchTest, ALostLevelCostsOneLifeThatTheClockBringsBack) {
    EnterLevel();
    LoseLevel();
    EXPECT_EQ(inventory().Lives(), 4);
    // One lost life queues exactly one refill time, 1800 seconds after the fixture's starting
    // time.
    ASSERT_EQ(Player::instance->LifeRefillTimestamps(), std::vector<double>{match3_test::kSwitchT + 1800.0});
    const auto changes = analytics->CurrencyChanges();
    ASSERT_FALSE(changes.empty());
    // The amount is recorded as a positive 1; the category "spend" is what marks it as a loss.
    EXPECT_EQ(changes.back(), (halvorn_test::TestAnalytics::CurrencyChange{"lives", 1, "puzzle_level_1",
                                                                           "lifeForPuzzleLoss", "spend"}));
    // Leaving through the level's exit: no flights, the outcome stays.
    engine::SceneObject::Create("Exit")->AddComponent<Cobbleton::Core::SceneTransition>()->PerformTransition();
    EXPECT_EQ(DooberManager::instance->FlyingCount(), 0u);
    ASSERT_TRUE(RunUntil([this] { return ends > 0; }));
    EXPECT_EQ(Player::instance->lastPlayedMatch3LevelState, LevelState::Lose);
    // Lose does not count as claimed, so the same level 1 is offered again.
    EXPECT_EQ(GameSwitchManager::instance().PotentialLevel(), 1);
    EXPECT_EQ(inventory().Lives(), 4);
    // The test moves the clock by exactly the refill time. The life is given back by code that
    // runs with the frames, hence the wait of up to 120 frames.
    now += 1800;
    ASSERT_TRUE(RunUntil([this] { return inventory().Lives() == 5; }, 120));
    // At full lives no refill may stay queued, or a further life would come due.
    EXPECT_TRUE(Player::instance->LifeRefillTimestamps().empty());
}

// The alert serves as a probe: it leaves the stack when the menus receive the back key and stays
// when the level receives it.
TEST_F(SwitchTest, TheBackKeyGoesToTheLevelWhileItIsShownAndToTheMenusAfterwards) {
    EnterLevel();
    AlertMenu* alert = menus->ShowAlertMessage("", "over the level", nullptr);
    halvorn_test::RunFrames(1);
    PressBack();
    EXPECT_TRUE(menus->IsMenuInStack(alert)) << "the menus got the back key";
    LeaveLevel();
    PressBack();
    EXPECT_FALSE(menus->IsMenuInStack(alert));
}

// The balances build on each other: 250 coins, less 100 for the refill, leaves 150, and spending
// 200 of those ends at 0. Changing one step changes the figures after it.
TEST_F(SwitchTest, ThePuzzlesCopiesFollowTheInventoryWhileALevelIsShown) {
    EnterLevel();
    auto& currencies = Cobbleton::Game::Common::CurrencyManager::instance();
    // Lives bought for coins in the meta game's menu over the level.
    inventory().SetLives(1);
    // Nothing asks for a copy here; the change to the inventory alone must reach the puzzle's
    // currencies while the level is shown.
    EXPECT_EQ(currencies.GetCurrency(Currency::Lives), 1);
    Player::instance->RefillLivesToFull();
    EXPECT_EQ(currencies.GetCurrency(Currency::Lives), 5);
    EXPECT_EQ(currencies.GetCurrency(Currency::Coins), 150);
    // Coins the level spends can no longer take the player below 0.
    puzzle->coinsSystem->SpendCoins(200);
    // Only 150 coins were left for a spend of 200, so both the inventory and the copy stop at 0
    // and do not go to -50.
    EXPECT_EQ(inventory().Cash(), 0);
    EXPECT_EQ(currencies.GetCurrency(Currency::Coins), 0);
    LeaveLevel();
    // Back in the meta game the copies are left alone until the next entry.
    inventory().SetCash(900);
    EXPECT_EQ(currencies.GetCurrency(Currency::Coins), 0);
}

// Quits three times in one level, changing the conditions in between: no move made, a move made
// but the level won, and a move made with the level in progress. Only the last one costs a life.
TEST_F(SwitchTest, QuittingTheGameInALevelCostsALifeUnlessTheLevelWasWon) {
    EnterLevel();
    // The board is dereferenced below to set madeMove, so a missing one must stop the test first.
    ASSERT_TRUE(LevelController()->gameBoard);
    puzzle->OnApplicationQuit();
    EXPECT_EQ(inventory().Lives(), 5) << "no move made yet";
    LevelController()->gameBoard->madeMove = true;
    WinLevel(100);
    puzzle->OnApplicationQuit();
    EXPECT_EQ(inventory().Lives(), 5) << "a won level has paid out";
    // Putting the state back to InProgress undoes only the win; madeMove is still set, so this
    // quit takes the lives from 5 to 4.
    Player::instance->lastPlayedMatch3LevelState = LevelState::InProgress;
    puzzle->OnApplicationQuit();
    EXPECT_EQ(inventory().Lives(), 4);
}

TEST_F(SwitchTest, EveryChangeInALevelReachesTheInventoryWithItsRecord) {
    EnterLevel();
    // The id is the puzzle's name for a currency and inventoryId the meta game's name for the same
    // one, such as num_coins and cash. The field after holds the balance once this row and all
    // rows before it have been applied.
    struct Row {
        std::string id;
        bool consumed;
        std::int32_t amount;
        bool pending;
        std::string inventoryId;
        std::int32_t after;
        std::string spendType;
        std::string category;
    };
    // The order matters because balances carry over: coins go 250, 150, 190, lives 5, 4, 5 and
    // stars 0, 3, 1. A row added or moved needs the later balances of its currency worked out
    // again.
    const std::vector<Row> rows{
        {"num_coins", true, 100, false, "cash", 150, "coinsForPlus5Moves", "spend"},
        {"num_coins", false, 40, true, "cash", 190, "rewardForPuzzleWin", "reward"},
        {"num_lives", true, 1, false, "lives", 4, "lifeForPuzzleLoss", "spend"},
        {"num_lives", false, 1, false, "lives", 5, "freeLivesRefillPuzzle", "reward"},
        {"num_stars", false, 3, true, "star", 3, "rewardForPuzzleWin", "reward"},
        {"num_stars", true, 2, false, "star", 1, "starsConsumedForPuzzle", "spend"},
    };
    auto& games = GameSwitchManager::instance();
    for (const Row& row : rows) {
        games.ChangeCurrencyPlayerInventory(row.id, row.consumed, row.amount, row.pending);
        EXPECT_EQ(inventory().GetCurrency(row.inventoryId), row.after) << row.id;
        EXPECT_EQ(analytics->CurrencyChanges().back(),
                  (halvorn_test::TestAnalytics::CurrencyChange{row.inventoryId, row.amount, "puzzle_level_1",
                                                               row.spendType, row.category}));
        // The line must appear exactly once in the log, so no two rows may share the same
        // currency, direction and amount.
        const std::string line = "Change currencyID = " + row.inventoryId +
                                 " isConsumed = " + (row.consumed ? "True" : "False") +
                                 " amount = " + std::to_string(row.amount);
        EXPECT_EQ(halvorn_test::LogCapture::Current().Count(engine::LogLevel::Info, line), 1) << line;
    }
    // Only the reward of 40 was marked pending; the 100 coins spent before it leave no trace in
    // this figure.
    EXPECT_EQ(inventory().pendingQuantitiesByIdentifier["cash"], 40);
    // An unknown id has to throw before anything is recorded, so the number of records is kept for
    // comparison after the catch.
    const auto recorded = analytics->CurrencyChanges().size();
    try {
        games.ChangeCurrencyPlayerInventory("num_gems", false, 5, false);
        ADD_FAILURE() << "an unknown id was taken";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Invalid currencyID in ChangeCurrencyPlayerInventory ('num_gems')");
    }
    EXPECT_EQ(analytics->CurrencyChanges().size(), recorded);
    EXPECT_EQ(inventory().Gems(), 0);
}

}  // namespace

// The level's flow on the virtual clock: the start behind the goals preview,
// the end check after a settle (completion wins over the limit), the award,
// the win with its records and credits, out of moves with the continue offer,
// the loss, the restart, and the "next_level" rule.
#include <gtest/gtest.h>

#include "SceneFlowFixture.h"
#include "match3/board/GameBoard.h"
#include "match3/currency/PuzzleMatchManager.h"
#include "match3/popups/BuyCoinsPopup.h"
#include "match3/popups/EndGamePopup.h"
#include "match3/popups/NoMovesOrTimePopup.h"

using namespace Cobbleton;

namespace {

// Drives a level by setting board state directly (the limit, the goals, the score) and then
// calling the scene's end check, in place of playing real moves. Time moves when a test runs
// frames or seconds, so results written during the check can be told from those that wait for a
// popup. The helpers chain: giving up runs the level out of moves first, and running out relies on
// the settle helper. Tests then compare popup names, stored preferences, currency amounts and
// recorded changes. The limit and goals must be set before the settle, because the check judges
// them at that moment.
class LevelFlow : public match3_test::SceneFlowTest {
protected:
    // What a settle does at its end.
    void Settle() { scene->CheckEndGame(); }
    static Game::Common::PuzzleMatchManager& Manager() { return *Game::Common::PuzzleMatchManager::instance(); }
    // Sets a starting amount without adding to `changes`: the continue test sets 1000 coins this
    // way and later expects the 900 spent as the sole entry.
    void SetCurrency(Currency currency, int amount) {
        CurrencyManager::instance().SetInitialCurrency(currency, amount);
    }
    static int Get(Currency currency) { return CurrencyManager::instance().GetCurrency(currency); }
    // The last move used with goals left: the offer shows after the end delay.
    Game::Popups::NoMovesOrTimePopup* RunOutOfMoves() {
        // Must come before the settle. The goals are left as they are, so with 0 left the check
        // takes the out-of-moves branch.
        board->currentLimit = 0;
        Settle();
        // Long enough for the end delay plus the frame on which a popup opens; the win test finds
        // nothing at 0.7 s and the popup by 0.9 s.
        RunSeconds(0.9);
        return Top<Game::Popups::NoMovesOrTimePopup>();
    }
    // Out of moves, then the offer's Exit.
    Game::Popups::LosePopup* GiveUp() {
        // Exit asks for the lose popup, but the stack gains it a frame later, so a frame has to
        // run before Top can find it.
        RunOutOfMoves()->Exit();
        halvorn_test::RunFrames(1);
        return Top<Game::Popups::LosePopup>();
    }
};

}  // namespace

TEST_F(LevelFlow, StartSetsTheLevelUpAndPlayWaitsForTheGoalsPreview) {
    OpenScene(1);
    ASSERT_NE(scene->level, nullptr);
    EXPECT_EQ(scene->level, board->level.get());
    EXPECT_EQ(scene->level->id, 1);
    EXPECT_EQ(board->currentLimit, 25);
    EXPECT_FALSE(scene->gameStarted);
    EXPECT_FALSE(scene->gameFinished);
    // Together with the 0.1 s below this brackets the start: not yet at 2.4 s, done by 2.5 s.
    RunSeconds(2.4);
    EXPECT_FALSE(scene->gameStarted) << "2.4 s after the popup's own first frame, a frame after the request";
    RunSeconds(0.1);
    EXPECT_TRUE(scene->gameStarted);
    EXPECT_TRUE(scene->currentPopups.empty());
}

TEST_F(LevelFlow, AWinOnTheLastMoveOpensTheWinPopupAfterTheDelayWithItsRecordsAndCredits) {
    StartedScene(1);
    // Goals complete and limit at 0 make both endings true at once, which is the tie this test
    // settles.
    board->currentLimit = 0;
    CompleteGoals();
    Settle();
    EXPECT_TRUE(scene->gameFinished) << "completion wins over the limit used up by the same move";
    EXPECT_FALSE(board->CurrentlyAwarding()) << "no award without moves left";
    // Written during the settle itself: with no key stored, winning level 1 gives 2. The stars
    // wait for the popup, so a test that reads them here would find no key.
    EXPECT_EQ(engine::Prefs::GetInt("next_level"), 2);
    EXPECT_TRUE(Manager().unlockedNextLevel);
    EXPECT_FALSE(engine::Prefs::HasKey("level_stars_1")) << "written when the win popup opens";
    RunSeconds(0.7);
    EXPECT_TRUE(scene->currentPopups.empty());
    RunSeconds(0.2);
    ASSERT_EQ(PopupNames(), std::vector<std::string>{"WinPopup"});
    EXPECT_EQ(engine::Prefs::GetInt("level_stars_1"), 3);
    EXPECT_FALSE(engine::Prefs::HasKey("level_score_1")) << "a score of 0 is no record";
    // The comparison is ordered, so the three stars must be credited before the 100 coins.
    EXPECT_EQ(changes, (std::vector<Change>{{"num_stars", false, 3, true}, {"num_coins", false, 100, true}}));
    EXPECT_EQ(Get(Currency::Stars), 3);
    auto* win = Top<Game::Popups::WinPopup>();
    EXPECT_EQ(win->levelText->text, "Level 1");
    EXPECT_EQ(win->scoreText->text, "0");

    Settle();  // a late settle after the end changes nothing
    RunSeconds(1);
    EXPECT_EQ(PopupNames(), std::vector<std::string>{"WinPopup"});
}

TEST_F(LevelFlow, AWinWithMovesLeftRunsTheAwardBeforeTheWinPopup) {
    StartedScene(1);
    // Any number above 0 sends the win through the award; the 7 moves are used up there, and the
    // limit reads 0 by the time the win popup is on top.
    board->currentLimit = 7;
    CompleteGoals();
    Settle();
    EXPECT_TRUE(scene->gameFinished);
    EXPECT_TRUE(board->CurrentlyAwarding());
    RunSeconds(1.1);
    EXPECT_EQ(PopupNames(), std::vector<std::string>{"SpecialCandiesAwardPopup"});
    RunSeconds(1.5);
    EXPECT_TRUE(scene->currentPopups.empty()) << "the award's banner closed itself";
    // The level already counts as finished here, yet its stars are not stored until the award is
    // over and the win popup opens.
    EXPECT_FALSE(engine::Prefs::HasKey("level_stars_1"));
    // Waits for a state instead of a fixed time, as the award's length is not pinned down by this
    // test.
    ASSERT_TRUE(RunUntilTop("WinPopup")) << "the award ends with the win popup";
    EXPECT_EQ(PopupNames(), std::vector<std::string>{"WinPopup"});
    EXPECT_EQ(board->currentLimit, 0) << "every move left was turned into a power-up";
    EXPECT_EQ(engine::Prefs::GetInt("level_stars_1"), 3);
}

TEST_F(LevelFlow, OutOfMovesThenContinueThenWin) {
    StartedScene(1);
    // Enough for one continue at 900, leaving 100.
    SetCurrency(Currency::Coins, 1000);
    board->currentLimit = 0;
    Settle();
    EXPECT_TRUE(scene->gameFinished);
    RunSeconds(0.9);
    ASSERT_EQ(PopupNames(), std::vector<std::string>{"NoMovesOrTimePopup"});
    EXPECT_EQ(tables.back(), "puzzleuievents") << "OutOfMoves";
    auto* offer = Top<Game::Popups::NoMovesOrTimePopup>();
    EXPECT_EQ(offer->title1Text->text, "Out of moves!");
    EXPECT_EQ(offer->title2Text->text, "Add +5 extra moves to continue.");
    EXPECT_EQ(offer->numExtraMovesText->text, "+5");
    EXPECT_EQ(offer->costText->text, "900");
    EXPECT_EQ(offer->numCoinsText->text, "1,000");
    EXPECT_FALSE(offer->timeGroup->ActiveSelf());

    offer->Play();
    EXPECT_EQ(Get(Currency::Coins), 100);
    EXPECT_EQ(changes, (std::vector<Change>{{"num_coins", true, 900, false}}));
    // Play clears the finished flag at once. Without that the second settle below would count as a
    // late one and change nothing.
    EXPECT_FALSE(scene->gameFinished);
    EXPECT_EQ(board->currentLimit, 5);
    RunSeconds(0.6);
    EXPECT_TRUE(scene->currentPopups.empty());

    // Five moves are still left, so this win goes through the award first, hence the wait for the
    // popup instead of 0.9 s.
    CompleteGoals();
    Settle();
    ASSERT_TRUE(RunUntilTop("WinPopup"));
    EXPECT_EQ(PopupNames(), std::vector<std::string>{"WinPopup"});
}

TEST_F(LevelFlow, OutOfMovesWithTooFewCoinsGoesThroughTheCoinShopAndBack) {
    StartedScene(1);
    // Below the price of 900, so Play leads to the coin shop and spends nothing.
    SetCurrency(Currency::Coins, 40);
    RunOutOfMoves()->Play();
    halvorn_test::RunFrames(1);
    // One name, not two: the offer leaves the stack when the shop takes its place, and closing the
    // shop brings an offer back a frame later.
    EXPECT_EQ(PopupNames(), std::vector<std::string>{"BuyCoinsPopup"});
    EXPECT_EQ(Get(Currency::Coins), 40);
    Top<Game::Popups::BuyCoinsPopup>()->Close();
    halvorn_test::RunFrames(1);
    EXPECT_EQ(PopupNames(), std::vector<std::string>{"NoMovesOrTimePopup"});
    // The offer that comes back must hold the scene again, since its buttons act on the level
    // through it.
    EXPECT_EQ(Top<Game::Popups::NoMovesOrTimePopup>()->gameScene.Get(), scene);
    // Time for the panels of the closed popups to fade out and go; the one that remains belongs to
    // the offer.
    RunSeconds(0.6);
    EXPECT_EQ(scene->currentPanels.size(), 1u);
}

TEST_F(LevelFlow, OutOfMovesThenGiveUpCostsALifeAndOpensTheLosePopup) {
    StartedScene(1);
    SetCurrency(Currency::Lives, 3);
    board->currentLimit = 0;
    Settle();
    RunSeconds(0.9);
    Top<Game::Popups::NoMovesOrTimePopup>()->Exit();
    // The life goes inside Exit, before the lose popup has opened: 3 becomes 2.
    EXPECT_EQ(Get(Currency::Lives), 2);
    EXPECT_EQ(changes, (std::vector<Change>{{"num_lives", true, 1, false}}));
    EXPECT_TRUE(engine::Prefs::HasKey("next_life_time")) << "the countdown to the next life started";
    halvorn_test::RunFrames(1);
    EXPECT_EQ(PopupNames(), std::vector<std::string>{"LosePopup"});
    EXPECT_EQ(Top<Game::Popups::LosePopup>()->levelText->text, "Level 1");
    EXPECT_FALSE(engine::Prefs::HasKey("level_stars_1"));
    EXPECT_FALSE(engine::Prefs::HasKey("next_level")) << "a loss writes no record";
}

TEST_F(LevelFlow, ReplayRestartsTheLevelBehindANewGoalsPreview) {
    StartedScene(1);
    // One life pays for giving up, and the other lets Replay go ahead instead of offering the
    // lives shop; 1 is left at the end.
    SetCurrency(Currency::Lives, 2);
    board->PerformMove();
    GiveUp()->Replay();
    // The flags and the limit are reset inside Replay, while the goals preview needs another frame
    // to appear.
    EXPECT_FALSE(scene->gameStarted);
    EXPECT_FALSE(scene->gameFinished);
    EXPECT_EQ(board->currentLimit, 25);
    halvorn_test::RunFrames(1);
    EXPECT_EQ(PopupNames(), std::vector<std::string>{"LevelGoalsPopup"});
    RunSeconds(2.5);
    EXPECT_TRUE(scene->gameStarted);
    EXPECT_TRUE(scene->currentPopups.empty());
    EXPECT_EQ(Get(Currency::Lives), 1) << "the replay itself costs nothing";
}

TEST_F(LevelFlow, ReplayWithoutLivesKeepsTheLosePopupAndOffersLives) {
    StartedScene(1);
    GiveUp()->Replay();
    halvorn_test::RunFrames(1);
    // The names run from the bottom of the stack to the top: the shop lies over the lose popup,
    // which stays so the player can return to it.
    EXPECT_EQ(PopupNames(), (std::vector<std::string>{"LosePopup", "BuyLivesPopup"}));
    EXPECT_TRUE(scene->gameFinished);
}

// One win to try: the stored "next_level", the id of the level won, and what the key and the
// unlocked flag must read afterwards.
struct NextLevelCase {
    const char* name;
    int stored;  // -1: no key
    int level;
    int expected;
    bool unlocked;
};

// Adds the case table to the level helpers, so a parameterised test can use both.
class NextLevel : public LevelFlow, public ::testing::WithParamInterface<NextLevelCase> {};

TEST_P(NextLevel, AdvancesOnlyForTheLevelItNames) {
    const NextLevelCase& c = GetParam();
    // Leaving the key out and storing 0 are separate cases that must both behave as 1.
    if (c.stored >= 0) engine::Prefs::SetInt("next_level", c.stored);
    StartedScene(1);
    // Level 1's board is loaded and then renamed, so any id can be tried without its own data.
    // This must precede the settle, which reads the id.
    board->level->id = c.level;
    board->currentLimit = 0;
    CompleteGoals();
    Settle();
    EXPECT_EQ(engine::Prefs::GetInt("next_level"), c.expected);
    EXPECT_EQ(Manager().unlockedNextLevel, c.unlocked);
    RunSeconds(0.9);
    // Stars are stored under the won level's id even when "next_level" stays put: with 6 stored,
    // winning level 3 leaves 6 but still writes "level_stars_3".
    EXPECT_EQ(engine::Prefs::GetInt("level_stars_" + std::to_string(c.level)), 3);
}

// The key moves on when the won level equals the stored number: 5 and 5 give 6, while 6 with level
// 3 and 2 with level 4 leave it unchanged.
INSTANTIATE_TEST_SUITE_P(Records, NextLevel,
                         ::testing::Values(NextLevelCase{"FirstWinWithoutKey", -1, 1, 2, true},
                                           NextLevelCase{"StoredZeroReadsAsOne", 0, 1, 2, true},
                                           NextLevelCase{"LevelFiveInSequence", 5, 5, 6, true},
                                           NextLevelCase{"ReplayOfAnOlderLevel", 6, 3, 6, false},
                                           NextLevelCase{"ALevelAhead", 2, 4, 2, false}),
                         [](const testing::TestParamInfo<NextLevelCase>& p) { return std::string(p.param.name); });

TEST_F(LevelFlow, NextLevelIsWrittenOnceAndNotAgainOnAReplay) {
    StartedScene(1);
    board->currentLimit = 0;
    CompleteGoals();
    Settle();
    RunSeconds(0.9);
    EXPECT_EQ(engine::Prefs::GetInt("next_level"), 2);
    // A life in hand, so that the replay is not turned into an offer of lives.
    SetCurrency(Currency::Lives, 1);
    Top<Game::Popups::WinPopup>()->Replay();
    // Covers the frame that opens the new goals preview and the 2.5 s until play starts.
    RunSeconds(2.6);
    ASSERT_TRUE(scene->gameStarted);
    board->currentLimit = 0;
    CompleteGoals();
    Settle();
    EXPECT_EQ(engine::Prefs::GetInt("next_level"), 2) << "level 1 again does not move it on";
    // The first win set this flag, so false shows that it does not linger into a win that unlocks
    // nothing.
    EXPECT_FALSE(Manager().unlockedNextLevel);
}

TEST_F(LevelFlow, TheBestScoreIsKeptOnlyWhenBeaten) {
    for (const auto& [stored, score, expected] :
         std::vector<std::tuple<int, int, int>>{{0, 0, 0}, {40, 40, 40}, {40, 90, 90}, {90, 40, 90}}) {
        // Several levels run inside one test, so the reset that normally comes between tests is
        // called by hand, and the preferences are emptied to drop the last round's records.
        halvorn_test::RunBeforeEachTest();
        engine::Prefs::DeleteAll();
        // A stored value of 0 stands for no key at all; reading the missing key gives 0, which is
        // what the first case expects.
        if (stored) engine::Prefs::SetInt("level_score_1", stored);
        StartedScene(1);
        board->gameState->score = score;
        board->currentLimit = 0;
        CompleteGoals();
        Settle();
        RunSeconds(0.9);
        EXPECT_EQ(engine::Prefs::GetInt("level_score_1"), expected) << stored << " then " << score;
        // The popup shows the score of this run, not the record: with 90 stored and 40 scored it
        // reads "40" while the key stays 90.
        EXPECT_EQ(Top<Game::Popups::WinPopup>()->scoreText->text, std::to_string(score));
    }
}

TEST_F(LevelFlow, ATimeLevelRunningOutOpensTheOutOfTimeOffer) {
    StartedScene(4);
    // On this level the limit counts seconds, and it runs down by itself, so no settle is called
    // here.
    board->currentLimit = 1;
    RunSeconds(2.2);  // the countdown reaches 0 and asks the end check
    EXPECT_TRUE(scene->gameFinished);
    RunSeconds(0.9);
    ASSERT_EQ(PopupNames(), std::vector<std::string>{"NoMovesOrTimePopup"});
    auto* offer = Top<Game::Popups::NoMovesOrTimePopup>();
    EXPECT_EQ(offer->title1Text->text, "Out of time!");
    EXPECT_EQ(offer->title2Text->text, "Add +15 extra seconds to continue.");
    // Both kinds of level share one offer popup and differ in the group shown: the moves test
    // expects the time group off, this one the moves group.
    EXPECT_FALSE(offer->movesGroup->ActiveSelf());
}

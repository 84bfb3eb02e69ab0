// The level's limit: moves counted per move, seconds counted down on game
// time with the clock display, the extra moves or time of a continue, and the
// end that stops the countdown.
#include <gtest/gtest.h>

#include "../LevelSceneFixture.h"
#include "match3/ui/GameUi.h"

using namespace Cobbleton::Game::Common;

namespace {

// Checks how a board's limit falls, how it is shown and what stops it. The tests open a real
// level, then drive the board by calling its methods or by running frames, and compare
// currentLimit with the text on the HUD. Level 1 counts moves, so only PerformMove lowers its
// limit; level 4 counts seconds, so its countdown coroutine lowers it as frames run. Some tests
// write currentLimit directly, which leaves the text as it was until the next move, countdown step
// or UpdateLimitText call.
class BoardLimit : public match3_test::LevelSceneTest {
protected:
    static std::string Shown(const GameBoard& board) { return board.gameUi->limitText->text; }
    // The loop's virtual clock runs 30 frames a second.
    static void RunSeconds(double seconds) { halvorn_test::RunFrames(static_cast<int>(seconds * 30 + 0.5)); }
};

}  // namespace

TEST_F(BoardLimit, MovesCountDownToZeroAndNoFurther) {
    GameBoard* board = OpenLevel(1);
    EXPECT_EQ(board->currentLimit, 25);
    EXPECT_EQ(Shown(*board), "25");
    EXPECT_EQ(board->gameUi->limitTitleText->text, "MOVES");
    EXPECT_FALSE(board->madeMove);
    board->PerformMove();
    EXPECT_TRUE(board->madeMove);
    EXPECT_EQ(board->currentLimit, 24);
    EXPECT_EQ(Shown(*board), "24");
    // Starting from 1, the first move reaches 0 and the second must leave it there instead of
    // going to -1.
    board->currentLimit = 1;
    board->PerformMove();
    board->PerformMove();
    EXPECT_EQ(board->currentLimit, 0);
    EXPECT_EQ(Shown(*board), "0");
    RunSeconds(2);
    EXPECT_EQ(board->currentLimit, 0) << "a moves level has no countdown";
}

TEST_F(BoardLimit, TimeCountsDownFromTheStartAndAMoveCostsNothing) {
    GameBoard* board = OpenLevel(4);
    // The scene started the level on its first frame: the first step ran at once.
    EXPECT_EQ(board->currentLimit, 89);
    EXPECT_EQ(Shown(*board), "01:29");
    board->PerformMove();
    EXPECT_EQ(board->currentLimit, 89);
    RunSeconds(1);
    EXPECT_EQ(Shown(*board), "01:28");
    RunSeconds(30);
    EXPECT_EQ(Shown(*board), "00:58");
}

TEST_F(BoardLimit, SetUpShowsThePlainSecondsBeforeTheStart) {
    GameBoard* board = OpenLevel(4);
    // Ending the game first stops the running countdown. SetupLevel then restores the full 90
    // without starting a new one, so the text has not yet become a clock.
    board->EndGame();
    board->SetupLevel();
    EXPECT_EQ(board->currentLimit, 90);
    EXPECT_EQ(Shown(*board), "90");
}

TEST_F(BoardLimit, ClockShowsMinutesAndSecondsOnly) {
    GameBoard* board = OpenLevel(4);
    board->EndGame();
    // Whole hours drop out of the display: 3661 seconds is one hour, one minute and one second,
    // and shows as 01:01.
    for (const auto& [seconds, text] : std::vector<std::pair<int, std::string>>{{0, "00:00"},
                                                                                {9, "00:09"},
                                                                                {61, "01:01"},
                                                                                {599, "09:59"},
                                                                                {3599, "59:59"},
                                                                                {3600, "00:00"},
                                                                                {3661, "01:01"}}) {
        board->currentLimit = seconds;
        board->UpdateLimitText();
        EXPECT_EQ(Shown(*board), text) << seconds;
    }
}

TEST_F(BoardLimit, CountdownEndsAtZeroAndEndGameStopsIt) {
    GameBoard* board = OpenLevel(4);
    board->currentLimit = 2;
    // 1.1 seconds is 33 frames, just past one 30-frame step, so exactly one second is taken off.
    RunSeconds(1.1);
    EXPECT_EQ(board->currentLimit, 1);
    RunSeconds(1);
    EXPECT_EQ(board->currentLimit, 0);
    EXPECT_EQ(Shown(*board), "00:00");
    EXPECT_TRUE(board->countdownCoroutine.IsRunning()) << "the end check comes one second after zero";
    RunSeconds(1);
    EXPECT_FALSE(board->countdownCoroutine.IsRunning());

    board->currentLimit = 30;
    board->StartGame();
    EXPECT_EQ(board->currentLimit, 29);
    board->EndGame();
    // A countdown still running would bring 29 down to 26 in these three seconds.
    RunSeconds(3);
    EXPECT_EQ(board->currentLimit, 29);
    EXPECT_FALSE(board->countdownCoroutine.IsRunning());
}

TEST_F(BoardLimit, ContinueGivesTheConfiguredExtraInsteadOfAddingIt) {
    GameBoard* board = OpenLevel(1);
    board->currentLimit = 2;
    // Adding the extra to the 2 moves left would give 7; the limit is replaced, so it is 5.
    board->Continue();
    EXPECT_EQ(board->currentLimit, board->gameConfig->numExtraMoves);
    EXPECT_EQ(board->currentLimit, 5);
    EXPECT_EQ(Shown(*board), "5");

    halvorn_test::RunBeforeEachTest();
    board = OpenLevel(4);
    // At zero the countdown ends by itself on its next step, so Continue has to start a new one
    // and not just raise the number.
    board->currentLimit = 0;
    RunSeconds(1.5);
    EXPECT_FALSE(board->countdownCoroutine.IsRunning());
    board->Continue();
    // The new countdown's first step runs at once.
    EXPECT_EQ(board->currentLimit, board->gameConfig->numExtraTime - 1);
    EXPECT_EQ(Shown(*board), "00:14");
    RunSeconds(1);
    EXPECT_EQ(Shown(*board), "00:13");
}

/*
 * Pins the exact strings that the analytics naming helpers produce, so a changed separator, letter
 * case or word fails here. Builder results are computed while the parameter table is made and then
 * compared one case at a time by a single parameterised test. The constants are checked separately
 * in one loop over pairs of constant and literal text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "telemetry/analytics/LoggingUtil.h"

namespace {

struct NameCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores; hence TaskComplete2 beside TaskComplete.
    const char* name;
    std::string built;
    std::string expected;
};

class LoggingUtilBuilders : public testing::TestWithParam<NameCase> {};

TEST_P(LoggingUtilBuilders, BuildTheNamesTheServiceExpects) { EXPECT_EQ(GetParam().built, GetParam().expected); }

// GoogleTest evaluates this table during InitGoogleTest, so a builder that throws stops the run
// before the first test. Parts are joined by underscores and otherwise kept as given:
// "puzzle_level" with -1 gives "puzzle_level_-1", and the slash in "s1/t3" survives. A null task
// set gives an empty string.
INSTANTIATE_TEST_SUITE_P(
    Names, LoggingUtilBuilders,
    testing::Values(
        NameCase{"PuzzleContext", LoggingUtil::CreateContextForPuzzles("puzzle_level", 12), "puzzle_level_12"},
        NameCase{"PuzzleContextNegative", LoggingUtil::CreateContextForPuzzles("puzzle_level", -1), "puzzle_level_-1"},
        NameCase{"TaskComplete", LoggingUtil::CreateContextForTaskComplete("s1", "t3"), "s1_t3"},
        NameCase{"TaskSetComplete", LoggingUtil::CreateContextForTaskSetComplete("s1"), "s1"},
        NameCase{"TaskSetCompleteNull", LoggingUtil::CreateContextForTaskSetComplete(std::nullopt), ""},
        NameCase{"FreeLivesRefill", LoggingUtil::CreateContextForFreeLivesRefill(), "freeLivesRefill"},
        NameCase{"CoinLivesRefill", LoggingUtil::CreateContextForCoinLivesRefill(), "coinLivesRefill"},
        NameCase{"TaskStart", LoggingUtil::CreateFunnelStepEventForTask("s1/t3", LoggingUtil::START_EVENT_TYPE),
                 "task_s1/t3_start"},
        NameCase{"TaskComplete2", LoggingUtil::CreateFunnelStepEventForTask("t3", LoggingUtil::COMPLETE_EVENT_TYPE),
                 "task_t3_complete"},
        NameCase{"TaskAction",
                 LoggingUtil::CreateFunnelStepEventForTaskAction("s1/t3", "LocationAction", 0,
                                                                 LoggingUtil::START_EVENT_TYPE),
                 "task_s1/t3_LocationAction_0_start"},
        NameCase{"Story", LoggingUtil::CreateFunnelStepEventForStory("Intro", LoggingUtil::COMPLETE_EVENT_TYPE),
                 "dialogue_Intro_complete"}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(LoggingUtil, ConstantsHoldTheServiceVocabulary) {
    // Text can differ from its identifier: REWARD_FOR_TASK_COMPLETE holds
    // "rewardForTaskSetComplete" and STARS_FOR_PUZZLE holds "starsConsumedForPuzzle".
    const std::pair<const std::string&, const char*> constants[] = {
        {LoggingUtil::SPEND, "spend"},
        {LoggingUtil::REWARD, "reward"},
        {LoggingUtil::STARS_TO_COMPLETE_TASK, "starsToCompleteTask"},
        {LoggingUtil::COINS_FOR_PLUS_5_MOVES, "coinsForPlus5Moves"},
        {LoggingUtil::REWARD_FOR_PUZZLE_WIN, "rewardForPuzzleWin"},
        {LoggingUtil::REWARD_FOR_TASK_COMPLETE, "rewardForTaskSetComplete"},
        {LoggingUtil::FREE_LIVES_REFILL, "freeLivesRefill"},
        {LoggingUtil::FREE_LIVES_REFILL_PUZZLE, "freeLivesRefillPuzzle"},
        {LoggingUtil::COINS_FOR_PUZZLE_WIN, "coinsForPuzzleWin"},
        {LoggingUtil::COINS_FOR_REFILL_LIVES, "coinsForRefillLives"},
        {LoggingUtil::LIFE_FOR_PUZZLE_LOSS, "lifeForPuzzleLoss"},
        {LoggingUtil::STARS_FOR_PUZZLE, "starsConsumedForPuzzle"},
        {LoggingUtil::PURCHASED_LIVES, "purchasedLives"},
        {LoggingUtil::START_EVENT_TYPE, "start"},
        {LoggingUtil::COMPLETE_EVENT_TYPE, "complete"},
    };
    // The std::string on the left makes this compare characters, not pointers, and EXPECT lets the
    // loop go on after a mismatch.
    for (const auto& [constant, text] : constants) EXPECT_EQ(constant, text);
}

}  // namespace

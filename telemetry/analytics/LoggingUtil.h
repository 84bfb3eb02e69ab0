// The shared words of the analytics records: the spend types and categories
// of currency changes, the contexts that say where a change happened, and the
// names of funnel steps. Callers pass these so every record reads the same
// whoever builds it; nothing here sends anything.
#pragma once

#include <fmt/format.h>

#include <optional>
#include <string>

// Holds constant words and builds context and event names by joining ids with underscores. It
// keeps no changing state and cannot be instantiated; callers use the constants and static
// builders directly. The builders check nothing, so an empty part still leaves its underscore in
// the result. Records carry the text and not the constant's name, so editing a text splits new
// records from old ones.
class LoggingUtil {
public:
    LoggingUtil() = delete;

    // Categories.
    static inline const std::string SPEND = "spend";
    static inline const std::string REWARD = "reward";

    // Spend types.
    static inline const std::string STARS_TO_COMPLETE_TASK = "starsToCompleteTask";
    static inline const std::string COINS_FOR_PLUS_5_MOVES = "coinsForPlus5Moves";
    static inline const std::string REWARD_FOR_PUZZLE_WIN = "rewardForPuzzleWin";
    // The text names a task set although the constant says task; go by the text when reading
    // records.
    static inline const std::string REWARD_FOR_TASK_COMPLETE = "rewardForTaskSetComplete";
    static inline const std::string FREE_LIVES_REFILL = "freeLivesRefill";
    static inline const std::string FREE_LIVES_REFILL_PUZZLE = "freeLivesRefillPuzzle";
    static inline const std::string COINS_FOR_PUZZLE_WIN = "coinsForPuzzleWin";
    static inline const std::string COINS_FOR_REFILL_LIVES = "coinsForRefillLives";
    static inline const std::string LIFE_FOR_PUZZLE_LOSS = "lifeForPuzzleLoss";
    // Here too the text says more than the constant: the stars are consumed.
    static inline const std::string STARS_FOR_PUZZLE = "starsConsumedForPuzzle";
    static inline const std::string PURCHASED_LIVES = "purchasedLives";

    // Funnel event types.
    static inline const std::string START_EVENT_TYPE = "start";
    static inline const std::string COMPLETE_EVENT_TYPE = "complete";

    // Level "hard" with number 12 gives "hard_12".
    static std::string CreateContextForPuzzles(const std::string& puzzleLevel, int puzzleNumber) {
        return fmt::format("{0}_{1}", puzzleLevel, puzzleNumber);
    }
    static std::string CreateContextForTaskComplete(const std::string& currentSet, const std::string& task) {
        return currentSet + "_" + task;
    }
    // No set gives an empty context rather than an error.
    static std::string CreateContextForTaskSetComplete(const std::optional<std::string>& taskSetID) {
        return taskSetID.value_or("");
    }
    // The same text as FREE_LIVES_REFILL but written out separately, so a change to one does not
    // reach the other.
    static std::string CreateContextForFreeLivesRefill() { return "freeLivesRefill"; }
    static std::string CreateContextForCoinLivesRefill() { return "coinLivesRefill"; }

    // Task "7" with START_EVENT_TYPE gives "task_7_start".
    static std::string CreateFunnelStepEventForTask(const std::string& taskId, const std::string& eventType) {
        return "task_" + taskId + "_" + eventType;
    }
    // The index keeps two actions of the same type in one task apart: "7", "move", 2 and
    // "complete" give "task_7_move_2_complete".
    static std::string CreateFunnelStepEventForTaskAction(const std::string& taskId, const std::string& actionType,
                                                          int actionIndex, const std::string& eventType) {
        return fmt::format("task_{0}_{1}_{2}_{3}", taskId, actionType, actionIndex, eventType);
    }
    // The prefix is "dialogue", so story "intro" gives "dialogue_intro_start".
    static std::string CreateFunnelStepEventForStory(const std::string& storyID, const std::string& eventType) {
        return "dialogue_" + storyID + "_" + eventType;
    }
};

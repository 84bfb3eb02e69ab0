/*
 * Turns a puzzle event into a table name and a set of fields and hands both to the installed
 * callback. The event's number drives everything: it picks the name from kEventNames and the table
 * from fixed ranges, and the table decides which fields are read from the scene and its board. An
 * event without a table is logged and dropped.
 */
#include "match3/analytics/EventLogger.h"

#include <array>
#include <string_view>

#include "engine/log/Log.h"
#include "match3/board/GameBoard.h"
#include "match3/scenes/GameScene.h"

namespace Cobbleton::Game::Common {

namespace {

using Event = EventLogger::Match3LoggingEvent;
using Table = EventLogger::LoggingTable;

// Indexed by the event's number, so the order must follow the enum: Move is 1, Quit is 30,
// LevelInfo is 35. A name inserted in the middle shifts all later ones, and a missing one at the
// end leaves an empty name, not a compile error.
constexpr std::array<std::string_view, EventLogger::Match3LoggingEventCount> kEventNames = {
    "LevelLoadBegin",
    "Move",
    "ToolHammer",
    "LevelLoaded",
    "LevelUnloaded",
    "OutOfMoves",
    "OutOfMovesX",
    "OutOfMovesContinue",
    "OutOfHearts",
    "OutOfHeartsX",
    "OutOfHeartsBuy",
    "BuyUniversalBombTool",
    "BuyUniversalBombToolX",
    "BuyUniversalBombToolContinue",
    "BuyColorBombTool",
    "BuyColorBombToolX",
    "BuyColorBombToolContinue",
    "BuySwitchTool",
    "BuySwitchToolX",
    "BuySwitchToolContinue",
    "BuyLollipopTool",
    "BuyLollipopToolX",
    "BuyLollipopToolContinue",
    "Settings",
    "SettingsSoundOff",
    "SettingsSoundOn",
    "SettingsMusicOff",
    "SettingsMusicOn",
    "VictoryScreen",
    "LevelPreviewPlay",
    "Quit",
    "ConfirmQuit",
    "ConfirmQuitReturn",
    "TutorialShown",
    "TutorialActed",
    "LevelInfo",
};

int LoadedLevel(const Scenes::GameScene* scene) { return scene ? scene->GetLoadedLevel() : 0; }

// The level file's limit, not what is left of it. Read from the board: the
// scene copies the level only after the set-up that sends this has ended.
int LevelLimit(const Scenes::GameScene* scene) {
    // Zero stands for a missing scene, board or level alike.
    const GameBoard* board = scene ? scene->gameBoard.Get() : nullptr;
    return board && board->level ? board->level->limit : 0;
}

}  // namespace

// Built on the first call and shared by all callers from then on.
EventLogger& EventLogger::instance() {
    static EventLogger logger;
    return logger;
}

// A number outside the table comes back as its digits, so -1 gives "-1" and the array is never
// read out of bounds.
std::string EventLogger::EventName(Match3LoggingEvent loggingEvent) {
    const int value = static_cast<int>(loggingEvent);
    if (value < 0 || value >= Match3LoggingEventCount) return std::to_string(value);
    return std::string(kEventNames[static_cast<std::size_t>(value)]);
}

// The switch has no default, so a compiler can warn about a new table without a name; a value
// outside the enum still ends as "invalid".
std::string EventLogger::TableName(LoggingTable table) {
    switch (table) {
        case Table::puzzlestarts:
            return "puzzlestarts";
        case Table::puzzleactions:
            return "puzzleactions";
        case Table::puzzleuievents:
            return "puzzleuievents";
        case Table::puzzlelevelinfo:
            return "puzzlelevelinfo";
        case Table::invalid:
            break;
    }
    return "invalid";
}

// Works on raw numbers, so reordering the enum moves events to other tables without an error. Move
// (1) goes to puzzleactions and ConfirmQuitReturn (32) is the last of puzzleuievents;
// TutorialShown (33) and TutorialActed (34) match no range and end as invalid.
EventLogger::LoggingTable EventLogger::Match3LoggingEventToTable(Match3LoggingEvent loggingEvent) {
    const int value = static_cast<int>(loggingEvent);
    if (value == 0) return Table::puzzlestarts;
    if (value == 1 || value == 2) return Table::puzzleactions;
    if (value >= 3 && value <= 32) return Table::puzzleuievents;
    if (value == 35) return Table::puzzlelevelinfo;
    engine::Log::Info(
        "Have yet to determine which table this match3 logging event should go under. Please ask Veska but it might "
        "be TBD");
    return Table::invalid;
}

// The level goes into every record, and the table decides what is added to it. A null scene is
// allowed: level and moves become 0 and goals "{}", so the record keeps the same fields.
std::optional<EventLogger::EventInfo> EventLogger::GetInfoForEvent(Match3LoggingEvent loggingEvent,
                                                                   const Scenes::GameScene* gameScene) {
    const LoggingTable table = Match3LoggingEventToTable(loggingEvent);
    EventInfo info{TableName(table), {}};
    info.fields["level"] = LoadedLevel(gameScene);
    switch (table) {
        case Table::puzzlestarts:
            break;
        case Table::puzzleactions:
            info.fields["action"] = EventName(loggingEvent);
            info.fields["moves_remaining_before_action"] = gameScene ? gameScene->GetMovesRemaining() : 0;
            info.fields["goals_remaining_at_time_of_action"] = gameScene ? gameScene->GetGoalsRemaining() : "{}";
            break;
        case Table::puzzleuievents:
            info.fields["event"] = EventName(loggingEvent);
            break;
        case Table::puzzlelevelinfo:
            info.fields["moves"] = LevelLimit(gameScene);
            info.fields["goals"] = gameScene ? gameScene->GetGoalsForLoadedLevel() : "{}";
            break;
        case Table::invalid:
            // The second log line for such an event, this time with its name; the empty result
            // tells LogCustomEvent to send nothing.
            engine::Log::Info("The event {0} has not yet been explicitly handled. Please handle it",
                              EventName(loggingEvent));
            return std::nullopt;
    }
    return info;
}

void EventLogger::LogCustomEvent(Match3LoggingEvent loggingEvent, const Scenes::GameScene* gameScene) {
    // Checked first, so without a callback the scene is not read and an event without a table is
    // not logged.
    if (!loggingCallback) return;
    std::optional<EventInfo> info = GetInfoForEvent(loggingEvent, gameScene);
    if (!info) return;
    // A copy: the callback may install its successor while it runs.
    const Callback callback = loggingCallback;
    callback(info->tableName, info->fields);
}

}  // namespace Cobbleton::Game::Common

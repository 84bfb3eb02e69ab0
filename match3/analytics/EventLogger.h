// The puzzle's one way out to analytics. The puzzle never knows the analytics
// service: each event becomes a table name and an ordered dictionary of fields
// and goes to the callback the switch into a level installs. Before any level
// was entered there is no callback and nothing is sent. Which action sends
// which event is the senders' business; this class only names the events,
// sorts them into tables and fills each table's fields.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/OrderedMap.h"

namespace Cobbleton::Game::Scenes {
class GameScene;
}

namespace Cobbleton::Game::Common {

class EventLogger {
public:
    // The numbers are part of the vocabulary: the table of an event is found by them.
    enum class Match3LoggingEvent : int {
        LevelLoadBegin = 0,
        Move,
        ToolHammer,
        LevelLoaded,
        LevelUnloaded,
        OutOfMoves,
        OutOfMovesX,
        OutOfMovesContinue,
        OutOfHearts,
        OutOfHeartsX,
        OutOfHeartsBuy,
        BuyUniversalBombTool,
        BuyUniversalBombToolX,
        BuyUniversalBombToolContinue,
        BuyColorBombTool,
        BuyColorBombToolX,
        BuyColorBombToolContinue,
        BuySwitchTool,
        BuySwitchToolX,
        BuySwitchToolContinue,
        BuyLollipopTool,
        BuyLollipopToolX,
        BuyLollipopToolContinue,
        Settings,
        SettingsSoundOff,
        SettingsSoundOn,
        SettingsMusicOff,
        SettingsMusicOn,
        VictoryScreen,
        LevelPreviewPlay,
        Quit,
        ConfirmQuit,
        ConfirmQuitReturn,
        TutorialShown,
        TutorialActed,
        LevelInfo
    };
    static constexpr int Match3LoggingEventCount = 36;

    enum class LoggingTable : int { puzzlestarts = 0, puzzleactions, puzzleuievents, puzzlelevelinfo, invalid };

    // Values are 32-bit integers or texts; the keys keep the order they were
    // added in, which is the order the event service receives them.
    using FieldValue = std::variant<int, std::string>;
    using Fields = engine::OrderedMap<std::string, FieldValue>;
    using Callback = std::function<void(const std::string& tableName, const Fields& fields)>;

    struct EventInfo {
        std::string tableName;
        Fields fields;
    };

    // Made on first use and kept for the whole run.
    static EventLogger& instance();

    // Replaced on every entry into a level and kept afterwards.
    Callback loggingCallback;

    // Sends the event at once, on the caller's thread, when a callback is set
    // and the event has a table. A null scene reads as level 0 with no goals.
    void LogCustomEvent(Match3LoggingEvent loggingEvent, const Scenes::GameScene* gameScene);

    static LoggingTable Match3LoggingEventToTable(Match3LoggingEvent loggingEvent);
    static std::optional<EventInfo> GetInfoForEvent(Match3LoggingEvent loggingEvent,
                                                    const Scenes::GameScene* gameScene);

    // The member names, as they are sent ("OutOfMovesX", "puzzleuievents").
    static std::string EventName(Match3LoggingEvent loggingEvent);
    static std::string TableName(LoggingTable table);
};

}  // namespace Cobbleton::Game::Common

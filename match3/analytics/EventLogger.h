// The puzzle's one way out to analytics: each event goes, as a table name and
// a dictionary of fields, to the callback the switch into a level installs.
// So far only the table and the level number travel; the per-table fields
// come with the rest of the event vocabulary.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

namespace Cobbleton::Game::Scenes {
class GameScene;
}

namespace Cobbleton::Game::Common {

class EventLogger {
public:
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
    enum class LoggingTable : int { puzzlestarts = 0, puzzleactions, puzzleuievents, puzzlelevelinfo, invalid };

    using FieldValue = std::variant<int, std::string>;
    using Fields = std::map<std::string, FieldValue>;
    using Callback = std::function<void(const std::string& table, const Fields& fields)>;

    static EventLogger& instance();

    Callback loggingCallback;

    void LogCustomEvent(Match3LoggingEvent loggingEvent, const Scenes::GameScene* gameScene);
    static LoggingTable Match3LoggingEventToTable(Match3LoggingEvent loggingEvent);
    static std::string TableName(LoggingTable table);
};

}  // namespace Cobbleton::Game::Common

#include "match3/analytics/EventLogger.h"

#include "match3/scenes/GameScene.h"

namespace Cobbleton::Game::Common {

EventLogger& EventLogger::instance() {
    static EventLogger logger;
    return logger;
}

EventLogger::LoggingTable EventLogger::Match3LoggingEventToTable(Match3LoggingEvent loggingEvent) {
    const int value = static_cast<int>(loggingEvent);
    if (value == 0) return LoggingTable::puzzlestarts;
    if (value == 1 || value == 2) return LoggingTable::puzzleactions;
    if (value >= 3 && value <= 32) return LoggingTable::puzzleuievents;
    if (value == 35) return LoggingTable::puzzlelevelinfo;
    return LoggingTable::invalid;
}

std::string EventLogger::TableName(LoggingTable table) {
    switch (table) {
        case LoggingTable::puzzlestarts:
            return "puzzlestarts";
        case LoggingTable::puzzleactions:
            return "puzzleactions";
        case LoggingTable::puzzleuievents:
            return "puzzleuievents";
        case LoggingTable::puzzlelevelinfo:
            return "puzzlelevelinfo";
        default:
            return "invalid";
    }
}

void EventLogger::LogCustomEvent(Match3LoggingEvent loggingEvent, const Scenes::GameScene* gameScene) {
    if (!loggingCallback) return;
    const LoggingTable table = Match3LoggingEventToTable(loggingEvent);
    if (table == LoggingTable::invalid) return;
    Fields fields;
    fields["level"] = gameScene ? gameScene->GetLoadedLevel() : 0;
    loggingCallback(TableName(table), fields);
}

}  // namespace Cobbleton::Game::Common

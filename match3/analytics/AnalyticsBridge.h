// The action the switch into a level installs as the event logger's callback:
// it hands each puzzle event, its fields in their order, to the game's
// analytics API, which adds the device and session and records it under the
// table's name. The puzzle itself never reaches analytics any other way.
#pragma once

#include <string>

#include "match3/analytics/EventLogger.h"

namespace Cobbleton::Game::Common {

void RecordPuzzleEventsOnAnalytics(const std::string& tableName, const EventLogger::Fields& fields);

}  // namespace Cobbleton::Game::Common

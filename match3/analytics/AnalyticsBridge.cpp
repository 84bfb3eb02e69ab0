#include "match3/analytics/AnalyticsBridge.h"

#include "frame/Singleton.h"
#include "telemetry/analytics/AnalyticsManager.h"

namespace Cobbleton::Game::Common {

void RecordPuzzleEventsOnAnalytics(const std::string& tableName, const EventLogger::Fields& fields) {
    CustomEventData record;
    for (const auto& [key, value] : fields) std::visit([&record, &key](const auto& v) { record.Set(key, v); }, value);
    Halvorn::Util::Singleton<AnalyticsManager>::Instance()->RecordPuzzleEvents(tableName, std::move(record));
}

}  // namespace Cobbleton::Game::Common

#include "match3/analytics/AnalyticsBridge.h"

#include "frame/Singleton.h"
#include "telemetry/analytics/AnalyticsManager.h"

namespace Cobbleton::Game::Common {

void RecordPuzzleEventsOnAnalytics(const std::string& tableName, const EventLogger::Fields& fields) {
    CustomEventData record;
    // A named pair, not a structured binding: clang 14 cannot capture bindings.
    for (const auto& field : fields)
        std::visit([&record, &field](const auto& v) { record.Set(field.first, v); }, field.second);
    Halvorn::Util::Singleton<AnalyticsManager>::Instance()->RecordPuzzleEvents(tableName, std::move(record));
}

}  // namespace Cobbleton::Game::Common

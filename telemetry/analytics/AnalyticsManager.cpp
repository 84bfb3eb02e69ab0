#include "telemetry/analytics/AnalyticsManager.h"

#include "engine/types/TypeRegistry.h"
#include "frame/Singleton.h"

ENGINE_REGISTER_TYPES { engine::RegisterComponent<AnalyticsManager>("AnalyticsManager"); }

void AnalyticsManager::Awake() { Halvorn::Util::Singleton<AnalyticsManager>::SetInstance(this); }

void AnalyticsManager::RecordCurrencyChangeEvent(const std::string& currency, std::int32_t amount,
                                                 const std::string& context, const std::string& spendType,
                                                 const std::string& category) {
    _currencyChanges.push_back({currency, amount, context, spendType, category});
}

void AnalyticsManager::RecordEvent(const std::string& category, const std::string& action, const std::string& label,
                                   std::int32_t value) {
    _events.push_back({category, action, label, value});
}

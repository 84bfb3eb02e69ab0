// The analytics object as its template makes it (the API, the event-service
// client and its queue file) for tests of the code that records events, and
// a reading of the records the client has gathered for its next batch. The
// batch is never flushed while the object lives, so every record a test made
// can be read back in order. The device identifier is a fixed test value, so
// nothing is written to the data folder on its account.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/json/Json.h"
#include "frame/Singleton.h"
#include "telemetry/analytics/AnalyticsManager.h"
#include "telemetry/analytics/TidewheelAnalytics.h"

namespace halvorn_test {

class TestAnalytics {
public:
    static constexpr const char* kDeviceId = "0123456789abcdef0123456789abcdef";

    struct CurrencyChange {
        std::string currency;
        std::int32_t amount = 0;
        std::string context;
        std::string spendType;
        std::string category;
        friend bool operator==(const CurrencyChange&, const CurrencyChange&) = default;
    };
    struct Event {
        std::string category;
        std::string action;
        std::string label;
        std::int32_t value = 0;
        friend bool operator==(const Event&, const Event&) = default;
    };

    explicit TestAnalytics(engine::SceneObject* parent = nullptr) {
        engine::Device::OverrideUniqueIdentifier(std::string(kDeviceId));
        object = engine::SceneObject::Create("AnalyticsManager", parent);
        auto* persistence = object->AddComponent<TidewheelAnalyticsPersistence>();
        persistence->directory = "analytics";
        persistence->filename = "requests";
        client = object->AddComponent<TidewheelAnalytics>();
        client->gameName = "halvorn_puzzle";
        client->customEventBatchTime = 1e9f;
        manager = object->AddComponent<AnalyticsManager>();  // starts the client
    }
    ~TestAnalytics() {
        if (Halvorn::Util::Singleton<AnalyticsManager>::DoesInstanceExist() &&
            Halvorn::Util::Singleton<AnalyticsManager>::Instance() == manager)
            Halvorn::Util::Singleton<AnalyticsManager>::SetInstance(nullptr);
        engine::Device::OverrideUniqueIdentifier(std::nullopt);
    }
    TestAnalytics(const TestAnalytics&) = delete;
    TestAnalytics& operator=(const TestAnalytics&) = delete;

    // The "event_data" of every gathered record of that type (all types when empty), in order.
    std::vector<engine::Json> Records(std::string_view eventType = {}) const {
        std::vector<engine::Json> records;
        for (const auto& wrapped : client->batchedCustomEvents)
            if (eventType.empty() || wrapped.eventData.at("type") == eventType) records.push_back(wrapped.eventData);
        return records;
    }
    std::vector<CurrencyChange> CurrencyChanges() const {
        std::vector<CurrencyChange> changes;
        for (const auto& record : Records("currencychanges"))
            changes.push_back({record.at("currency"), record.at("amount"), record.at("context"), record.at("spendType"),
                               record.at("category")});
        return changes;
    }
    std::vector<Event> Events() const {
        std::vector<Event> events;
        for (const auto& record : Records("Event"))
            events.push_back({record.at("Category"), record.at("Action"), record.at("Label"), record.at("Value")});
        return events;
    }

    engine::SceneObject* object = nullptr;
    TidewheelAnalytics* client = nullptr;
    AnalyticsManager* manager = nullptr;
};

}  // namespace halvorn_test

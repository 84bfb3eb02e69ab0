// The game's one analytics API, reached through
// Halvorn::Util::Singleton<AnalyticsManager>::Instance(). Until the
// event-service client exists, the currency changes and custom events it is
// asked to record are kept in memory, in call order, where tests and
// developer tools can read them; nothing is sent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

class AnalyticsManager : public engine::Component {
public:
    // The arguments of one RecordCurrencyChangeEvent call.
    struct CurrencyChange {
        std::string currency;
        std::int32_t amount = 0;
        std::string context;
        std::string spendType;
        std::string category;
        friend bool operator==(const CurrencyChange&, const CurrencyChange&) = default;
    };

    // The arguments of one RecordEvent call.
    struct CustomEvent {
        std::string category;
        std::string action;
        std::string label;
        std::int32_t value = 0;
        friend bool operator==(const CustomEvent&, const CustomEvent&) = default;
    };

    // Registers this object as the singleton instance.
    void Awake() override;

    void RecordCurrencyChangeEvent(const std::string& currency, std::int32_t amount, const std::string& context,
                                   const std::string& spendType, const std::string& category);

    void RecordEvent(const std::string& category, const std::string& action, const std::string& label,
                     std::int32_t value);

    const std::vector<CurrencyChange>& RecordedCurrencyChanges() const { return _currencyChanges; }
    const std::vector<CustomEvent>& RecordedEvents() const { return _events; }

private:
    std::vector<CurrencyChange> _currencyChanges;
    std::vector<CustomEvent> _events;
};

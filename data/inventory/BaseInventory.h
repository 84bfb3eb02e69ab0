// The player's currencies as a dictionary from currency id to quantity, used
// as one by its callers (lookups, indexer, enumeration in first-use order).
// Ids enter the map the first time they are touched; nothing clamps a
// quantity, so callers test affordability before they consume.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/OrderedMap.h"

class BaseInventory : public engine::OrderedMap<std::string, std::int32_t> {
public:
    BaseInventory() = default;
    virtual ~BaseInventory() = default;
    BaseInventory(const BaseInventory&) = delete;
    BaseInventory& operator=(const BaseInventory&) = delete;

    bool ContainsKey(const std::string& currencyID) const { return contains(currencyID); }

    // Reading an id never used records it with 0.
    std::int32_t GetCurrency(const std::string& currencyID);

    // Add and consume end in SetCurrency through the virtual slot, so an
    // override sees every change.
    virtual void AddCurrency(const std::string& currencyID, std::int32_t quantity);
    virtual void ConsumeCurrency(const std::string& currencyID, std::int32_t quantity);
    virtual void SetCurrency(const std::string& currencyID, std::int32_t newQuantity);

private:
    void TouchCurrency(const std::string& currencyID);
};

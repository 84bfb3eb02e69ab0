// How the puzzle's currency ids map to the player's inventory ids, and the
// analytics words a change of each is recorded with. Shared by the switch's
// change-currency hook and QVMatch3CurrencyUtility.
#pragma once

#include <cstdint>
#include <string>

namespace Cobbleton::Game::Common {

struct CurrencyMapping {
    std::string match3ID;
    std::string inventoryID;
    std::string spendTypeConsumed;
    std::string spendTypeAdded;
};

// Null for an id outside the three.
const CurrencyMapping* FindCurrencyMapping(const std::string& match3ID);

// The development log line of every change that reaches the inventory.
void LogCurrencyChange(const std::string& inventoryID, bool isConsumed, std::int32_t amount);

}  // namespace Cobbleton::Game::Common

// The puzzle-to-inventory currency mapping without analytics, for tools that
// change the player's coins and lives by the puzzle's ids.
#pragma once

#include <cstdint>
#include <string>

namespace Cobbleton::Game::Common {

class QVMatch3CurrencyUtility {
public:
    static QVMatch3CurrencyUtility& instance();

    // Both throw std::invalid_argument for an id they do not serve;
    // GetCurrency serves only coins and lives.
    void ChangeCurrency(const std::string& currencyIDInMatch3, bool isConsumed, std::int32_t amount,
                        bool modifyPendingQuantity);
    std::int32_t GetCurrency(const std::string& currencyIDInMatch3);
};

}  // namespace Cobbleton::Game::Common

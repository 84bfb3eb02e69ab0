/*
 * Keeps the amounts in a map inside one shared object and converts between currency types and
 * their string ids. Reads and writes first run the type through GetCurrencyNameFromType, which
 * throws before the map is touched. ChangeCurrency stores the new amount and then calls the
 * callback, so code run from it already reads the new value.
 */
#include "match3/currency/CurrencyManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Cobbleton::Game::Common {

namespace {

// A purse far past any real amount must stop at the edge, not wrap into a
// debt (or a fortune) nobody earned.
std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

CurrencyManager& CurrencyManager::instance() {
    static CurrencyManager manager;
    return manager;
}

std::int32_t CurrencyManager::GetCurrency(CurrencyType currency) const {
    GetCurrencyNameFromType(currency);  // refuses a type outside the three
    const auto found = currencyAmount.find(currency);
    // Using find leaves the map unchanged in this const method; an absent entry counts as 0.
    return found == currencyAmount.end() ? 0 : found->second;
}

void CurrencyManager::SetInitialCurrency(CurrencyType currency, std::int32_t amount) {
    // Checked before operator[] below, which would otherwise add an entry for an invalid type.
    GetCurrencyNameFromType(currency);
    currencyAmount[currency] = amount;
}

void CurrencyManager::ChangeCurrency(CurrencyType currency, bool isConsumed, std::int32_t deltaAmount,
                                     bool modifyPendingQuantity) {
    const std::string name = GetCurrencyNameFromType(currency);
    std::int32_t& amount = currencyAmount[currency];
    // Widened to 64 bits before the sign flips and the sum is made, so neither can overflow:
    // 2,147,483,600 plus 100 is cut to 2,147,483,647.
    amount = Saturate(std::int64_t{amount} + (isConsumed ? -std::int64_t{deltaAmount} : std::int64_t{deltaAmount}));
    // Reports the delta asked for, even where saturation applied less of it.
    if (changeCurrencyCallback) changeCurrencyCallback(name, isConsumed, deltaAmount, modifyPendingQuantity);
}

std::string CurrencyManager::GetCurrencyNameFromType(CurrencyType currency) {
    switch (currency) {
        case CurrencyType::Coins:
            return COINS_ID;
        case CurrencyType::Lives:
            return LIVES_ID;
        case CurrencyType::Stars:
            return STARS_ID;
    }
    // Reached only by a number cast to the enum that matches no case.
    throw std::invalid_argument(fmt::format("Invalid currency in Match3 ('{0}')", static_cast<int>(currency)));
}

CurrencyManager::CurrencyType CurrencyManager::GetCurrencyTypeFromName(const std::string& currency) {
    if (currency == COINS_ID) return CurrencyType::Coins;
    if (currency == LIVES_ID) return CurrencyType::Lives;
    if (currency == STARS_ID) return CurrencyType::Stars;
    throw std::invalid_argument(fmt::format("Invalid currency in Match3 ('{0}')", currency));
}

}  // namespace Cobbleton::Game::Common

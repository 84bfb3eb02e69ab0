// The puzzle's own copy of coins, lives and stars. Every change goes through
// ChangeCurrency, which reports it to the one change-currency callback: while
// a level is shown that is the player's inventory (GameSwitchManager), in a
// level run on its own the device preferences (CurrencyInit). Seeding an
// amount never reports anything.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace Cobbleton::Game::Common {

class CurrencyManager {
public:
    enum class CurrencyType : int { Coins = 0, Lives = 1, Stars = 2 };
    // (currency id, isConsumed, deltaAmount, modifyPendingQuantity)
    using ChangeCurrencyCallback = std::function<void(const std::string&, bool, std::int32_t, bool)>;

    static inline const std::string COINS_ID = "num_coins";
    static inline const std::string LIVES_ID = "num_lives";
    static inline const std::string STARS_ID = "num_stars";

    // The one copy; it lives for the whole run, so amounts carry over between levels.
    static CurrencyManager& instance();

    ChangeCurrencyCallback changeCurrencyCallback;
    std::map<CurrencyType, std::int32_t> currencyAmount{
        {CurrencyType::Coins, 0}, {CurrencyType::Lives, 0}, {CurrencyType::Stars, 0}};

    std::int32_t GetCurrency(CurrencyType currency) const;
    void SetInitialCurrency(CurrencyType currency, std::int32_t amount);
    // No floor at 0: the callers check what they can afford first.
    void ChangeCurrency(CurrencyType currency, bool isConsumed, std::int32_t deltaAmount, bool modifyPendingQuantity);

    // Both throw std::invalid_argument for anything outside the three.
    static std::string GetCurrencyNameFromType(CurrencyType currency);
    static CurrencyType GetCurrencyTypeFromName(const std::string& currency);
};

}  // namespace Cobbleton::Game::Common

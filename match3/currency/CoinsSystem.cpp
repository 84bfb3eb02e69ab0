/*
 * Passes purchases and spends to CurrencyManager and then tells subscribers the new total. No
 * amount is stored here: BuyCoins and SpendCoins read the coins first, and the event fires after
 * the change, so a listener that asks CurrencyManager already sees it.
 */
#include "match3/currency/CoinsSystem.h"

#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"
#include "match3/currency/CurrencyManager.h"

namespace Cobbleton::Game::Common {

namespace {
using CurrencyType = CurrencyManager::CurrencyType;
}

void CoinsSystem::BuyCoins(std::int32_t amount) {
    auto& currencies = CurrencyManager::instance();
    const std::int32_t before = currencies.GetCurrency(CurrencyType::Coins);
    currencies.ChangeCurrency(CurrencyType::Coins, false, amount, false);
    onCoinsUpdated.Invoke(before + amount);
}

void CoinsSystem::SpendCoins(std::int32_t amount) {
    auto& currencies = CurrencyManager::instance();
    const std::int32_t coins = currencies.GetCurrency(CurrencyType::Coins);
    std::int32_t spent = amount;
    std::int32_t rest = coins - amount;
    // Holding 30 and asked for 50, rest is -20, so spent becomes 30 and the event sends 0; holding
    // 80, it sends 30.
    if (rest < 0) {
        engine::Log::Info("Try to Spend Coins = {0} but end up only spend {1}", amount, coins);
        spent = coins;
        rest = 0;
    }
    currencies.ChangeCurrency(CurrencyType::Coins, true, spent, false);
    onCoinsUpdated.Invoke(rest);
}

engine::EventToken CoinsSystem::Subscribe(std::function<void(std::int32_t)> callback) {
    // An empty function would throw when invoked, so it is never added and yields token 0.
    return callback ? onCoinsUpdated.Add(std::move(callback)) : 0;
}

void CoinsSystem::Unsubscribe(engine::EventToken token) { onCoinsUpdated.Remove(token); }

ENGINE_REGISTER_TYPES { engine::RegisterComponent<CoinsSystem>("Cobbleton.Game.Common.CoinsSystem"); }

}  // namespace Cobbleton::Game::Common

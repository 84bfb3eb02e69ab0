/*
 * Applies coin and life changes, named by the puzzle's ids, to the player's inventory and reads
 * the balances back. A change is translated through the currency mapping, while a read chooses
 * directly between the inventory's cash and its lives. Both refuse an unknown id before they look
 * for the player, so a wrong id throws even when no player exists.
 */
#include "match3/currency/QVMatch3CurrencyUtility.h"

#include <fmt/format.h>

#include <stdexcept>

#include "data/player/Player.h"
#include "frame/AppInterface.h"
#include "frame/config/GameConfig.h"
#include "match3/currency/CurrencyManager.h"
#include "match3/currency/CurrencyMapping.h"

namespace Cobbleton::Game::Common {

namespace {

// Marked noreturn because ChangeCurrency dereferences the mapping right after its null test and
// relies on this call not coming back.
[[noreturn]] void Refuse(const std::string& currencyIDInMatch3) {
    throw std::invalid_argument(fmt::format("Not valid currencyID in Match3 ('{0}')", currencyIDInMatch3));
}

}  // namespace

QVMatch3CurrencyUtility& QVMatch3CurrencyUtility::instance() {
    static QVMatch3CurrencyUtility utility;
    return utility;
}

void QVMatch3CurrencyUtility::ChangeCurrency(const std::string& currencyIDInMatch3, bool isConsumed,
                                             std::int32_t amount, bool modifyPendingQuantity) {
    const CurrencyMapping* mapping = FindCurrencyMapping(currencyIDInMatch3);
    if (!mapping) Refuse(currencyIDInMatch3);
    // Without a player the change is dropped and not logged either.
    if (!Player::instance) return;
    Player::instance->inventory.ChangeCurrency(mapping->inventoryID, isConsumed, amount, modifyPendingQuantity);
    const AppInterface* app = AppInterface::DoesInstanceExist() ? AppInterface::Instance() : nullptr;
    // Logging is skipped only when a configuration is there and says production; with no app or no
    // configuration the change is logged.
    if (!(app && app->Config && app->Config->IsProduction)) LogCurrencyChange(mapping->inventoryID, isConsumed, amount);
}

std::int32_t QVMatch3CurrencyUtility::GetCurrency(const std::string& currencyIDInMatch3) {
    if (currencyIDInMatch3 != CurrencyManager::COINS_ID && currencyIDInMatch3 != CurrencyManager::LIVES_ID)
        Refuse(currencyIDInMatch3);
    if (!Player::instance) return 0;
    // The test above has left only two ids, so whatever is not coins must be lives.
    return currencyIDInMatch3 == CurrencyManager::COINS_ID ? Player::instance->inventory.Cash()
                                                           : Player::instance->inventory.Lives();
}

}  // namespace Cobbleton::Game::Common

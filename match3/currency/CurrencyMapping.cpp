/*
 * Looks up a puzzle currency's counterpart in a fixed table of three rows and writes the log line
 * for a change; nothing here changes an amount.
 */
#include "match3/currency/CurrencyMapping.h"

#include <array>

#include "data/inventory/Inventory.h"
#include "engine/log/Log.h"
#include "match3/currency/CurrencyManager.h"
#include "telemetry/analytics/LoggingUtil.h"

namespace Cobbleton::Game::Common {

const CurrencyMapping* FindCurrencyMapping(const std::string& match3ID) {
    // Built on the first call and kept for the whole run, so the returned pointers stay valid.
    // Each row follows the struct's field order: the word for a consumed amount comes before the
    // one for an added amount.
    static const std::array<CurrencyMapping, 3> mappings{{
        {CurrencyManager::COINS_ID, Inventory::CashID, LoggingUtil::COINS_FOR_PLUS_5_MOVES,
         LoggingUtil::REWARD_FOR_PUZZLE_WIN},
        {CurrencyManager::LIVES_ID, Inventory::LivesID, LoggingUtil::LIFE_FOR_PUZZLE_LOSS,
         LoggingUtil::FREE_LIVES_REFILL_PUZZLE},
        {CurrencyManager::STARS_ID, Inventory::StarsID, LoggingUtil::STARS_FOR_PUZZLE,
         LoggingUtil::REWARD_FOR_PUZZLE_WIN},
    }};
    for (const auto& mapping : mappings)
        if (mapping.match3ID == match3ID) return &mapping;
    return nullptr;
}

void LogCurrencyChange(const std::string& inventoryID, bool isConsumed, std::int32_t amount) {
    engine::Log::Info("Change currencyID = {0} isConsumed = {1} amount = {2}", inventoryID,
                      isConsumed ? "True" : "False", amount);
}

}  // namespace Cobbleton::Game::Common

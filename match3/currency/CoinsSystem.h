// The puzzle's coin purse: coins bought in a level's shop are credited at once,
// coins spent on continues and boosters never take the purse below 0. Every
// change goes through CurrencyManager, so it reaches the player's inventory
// while a level is shown.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/events/Event.h"

namespace Cobbleton::Game::Common {

class CoinsSystem : public engine::Component {
public:
    // The new coin total after each purchase or spend.
    engine::Event<std::int32_t> onCoinsUpdated;

    void BuyCoins(std::int32_t amount);
    // Spends all coins when fewer than `amount` are held.
    void SpendCoins(std::int32_t amount);

    engine::EventToken Subscribe(std::function<void(std::int32_t)> callback);
    void Unsubscribe(engine::EventToken token);
};

}  // namespace Cobbleton::Game::Common

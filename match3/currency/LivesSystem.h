// The puzzle's lives counter. A life lost in a level goes through
// CurrencyManager (so the player loses it, and the player's clock brings it
// back); the countdown kept here only feeds the level's lives popup, which
// shows it, and is never advanced: lives come back through the player.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/events/Event.h"

namespace Cobbleton::Game::Common {

class LivesSystem : public engine::Component {
public:
    using Duration = std::chrono::seconds;
    using UpdateCallback = std::function<void(Duration, std::int32_t)>;
    using FinishCallback = std::function<void(std::int32_t)>;
    using Subscription = std::pair<engine::EventToken, engine::EventToken>;

    Duration timeSpan{0};
    bool runningCountdown = false;
    engine::Event<Duration, std::int32_t> onCountdownUpdated;
    engine::Event<std::int32_t> onCountdownFinished;

    void RemoveLife();
    // Tells the new subscriber at once where the countdown stands.
    Subscription Subscribe(UpdateCallback updateCallback, FinishCallback finishCallback);
    void Unsubscribe(const Subscription& subscription);
    // The level's own lives shop refills nothing: lives are bought in the meta game.
    void RefillLives() {}
    void AddLife();

private:
    std::int32_t MaxLives() const;
    void StartCountdown(std::int32_t lives);
};

}  // namespace Cobbleton::Game::Common

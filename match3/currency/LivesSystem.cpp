/*
 * Moves the puzzle's lives up and down through CurrencyManager and reports a countdown to its
 * subscribers. RemoveLife and AddLife start a countdown when lives are below the maximum and none
 * is running; runningCountdown guards against a restart, and AddLife clears it once the maximum is
 * reached.
 */
#include "match3/currency/LivesSystem.h"

#include <string>

#include "engine/io/Prefs.h"
#include "engine/types/TypeRegistry.h"
#include "frame/time/GameClock.h"
#include "match3/currency/CurrencyManager.h"
#include "match3/currency/PuzzleMatchManager.h"

namespace Cobbleton::Game::Common {

namespace {

using CurrencyType = CurrencyManager::CurrencyType;

std::int32_t Lives() { return CurrencyManager::instance().GetCurrency(CurrencyType::Lives); }

const GameConfiguration* Config() {
    auto* manager = PuzzleMatchManager::instance();
    return manager ? manager->gameConfig.get() : nullptr;
}

}  // namespace

// Without a manager or configuration the maximum is 0, and Subscribe takes the finished path even
// at 0 lives.
std::int32_t LivesSystem::MaxLives() const {
    const auto* config = Config();
    return config ? config->maxLives : 0;
}

void LivesSystem::RemoveLife() {
    const std::int32_t lives = Lives();
    // With 5 of 5 lives, 4 are left and the countdown starts with 4. At 0 nothing is taken, since
    // 0 - 1 is negative, but a countdown is still started if none runs.
    if (lives - 1 >= 0) CurrencyManager::instance().ChangeCurrency(CurrencyType::Lives, true, 1, false);
    if (lives - 1 < MaxLives() && !runningCountdown) StartCountdown(Lives());
}

void LivesSystem::StartCountdown(std::int32_t lives) {
    const auto* config = Config();
    const Duration length{config ? config->timeToNextLife : 0};
    // Written for the record only; the game's lives come back through the
    // player's own schedule on the game clock.
    const double now = GameClock::Timestamp().value_or(0);
    // The end time in whole seconds: a timestamp of 1000.7 and a length of 1800 give 2800.
    engine::Prefs::SetString("next_life_time", std::to_string(static_cast<std::int64_t>(now) + length.count()));
    timeSpan = length;
    runningCountdown = true;
    onCountdownUpdated.Invoke(timeSpan, lives);
}

LivesSystem::Subscription LivesSystem::Subscribe(UpdateCallback updateCallback, FinishCallback finishCallback) {
    // A missing half is simply not subscribed (token 0 removes nothing).
    const Subscription subscription{updateCallback ? onCountdownUpdated.Add(updateCallback) : 0,
                                    finishCallback ? onCountdownFinished.Add(finishCallback) : 0};
    const std::int32_t lives = Lives();
    // Called directly, not through the event, so earlier subscribers hear nothing. The timeSpan
    // passed is still 0 if no countdown has started yet.
    if (lives < MaxLives()) {
        if (updateCallback) updateCallback(timeSpan, lives);
    } else if (finishCallback) {
        finishCallback(lives);
    }
    return subscription;
}

void LivesSystem::Unsubscribe(const Subscription& subscription) {
    onCountdownUpdated.Remove(subscription.first);
    onCountdownFinished.Remove(subscription.second);
}

void LivesSystem::AddLife() {
    auto& currencies = CurrencyManager::instance();
    // At 4 of 5 the life is added and the countdown finishes; at 5 of 5 nothing is added, yet the
    // finished event still fires; at 2 of 5 the count becomes 3 and a running countdown is left
    // alone.
    if (Lives() + 1 <= MaxLives()) currencies.ChangeCurrency(CurrencyType::Lives, false, 1, false);
    if (Lives() < MaxLives()) {
        if (!runningCountdown) StartCountdown(Lives());
    } else {
        runningCountdown = false;
        onCountdownFinished.Invoke(Lives());
    }
}

ENGINE_REGISTER_TYPES { engine::RegisterComponent<LivesSystem>("Cobbleton.Game.Common.LivesSystem"); }

}  // namespace Cobbleton::Game::Common

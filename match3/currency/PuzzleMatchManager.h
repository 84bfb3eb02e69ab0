// The puzzle's persistent manager: the configuration it reads once, the level
// to load, the coin purse and lives counter on its object, and the hooks the
// meta game installs on every entry into a level (the logging callback, the
// seeded coins and lives, the change-currency callback, the buy-lives
// callback). A level scene started on its own makes it through Loader.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/scene/Template.h"
#include "match3/analytics/EventLogger.h"
#include "match3/currency/CoinsSystem.h"
#include "match3/currency/CurrencyManager.h"
#include "match3/currency/LivesSystem.h"
#include "match3/levels/GameConfiguration.h"

namespace Cobbleton::Core {
class BaseScene;
}
namespace Cobbleton::Game::Popups {
class BuyLivesPopup;
}

namespace Cobbleton::Game::Common {

class PuzzleMatchManager : public engine::Component {
public:
    using BackButtonHandler = std::function<void()>;
    using BuyLivesOpened = std::function<void(Popups::BuyLivesPopup*)>;

    static PuzzleMatchManager* instance();

    std::unique_ptr<GameConfiguration> gameConfig;
    engine::Ref<LivesSystem> livesSystem;
    engine::Ref<CoinsSystem> coinsSystem;
    int lastSelectedLevel = 0;
    bool unlockedNextLevel = false;
    // Set by the meta game while a level is loaded: lives are then bought in
    // its refill-lives menu instead of the level's own popup.
    engine::Event<Core::BaseScene*, BuyLivesOpened> BuyLivesSupergameCallback;

    void Awake() override;
    void OnDestroy() override;
    // A level left by quitting the game after a move costs a life.
    void OnApplicationQuit() override;

    void SetLoggingCallback(EventLogger::Callback loggingCallback);
    void SetInitialCurrency(const std::string& currency, std::int32_t amount);
    void SetChangeCurrencyCallback(CurrencyManager::ChangeCurrencyCallback changeCurrencyCallback);
    // The level scene's back-key handler, or empty when no level scene is loaded.
    BackButtonHandler GetMatch3AndroidBackButtonHandler() const;
    void OpenBuyLivesPopUp(Core::BaseScene* levelScene, BuyLivesOpened onOpened);
};

// In the level scene: makes the puzzle manager from its template when the
// level scene runs without the meta game.
class Loader : public engine::Component {
public:
    engine::TemplateRef gameManager;
    void Awake() override;
};

// The currencies of a level run without the meta game: kept in the device
// preferences under the puzzle's own ids.
class CurrencyInit {
public:
    static void SetInitialCurrencies();
    static void ChangeCurrencyPlayerPref(const std::string& currency, bool isConsumed, std::int32_t deltaAmount,
                                         bool modifyPendingQuantity);
};

}  // namespace Cobbleton::Game::Common

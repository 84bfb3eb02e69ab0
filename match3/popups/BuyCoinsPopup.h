// The coin shop: one row per offer of the puzzle configuration. A row's
// purchase goes through the store, and its coins are credited when the store
// reports the purchase done.
#pragma once

#include <vector>

#include "engine/events/Event.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match3/levels/GameConfiguration.h"
#include "match3/popups/Popup.h"

namespace Cobbleton::Game::Popups {

class BuyCoinsPopup : public Core::Popup {
public:
    engine::Ref<engine::SceneObject> iapItemsParent;
    engine::TemplateRef iapRowPrefab;
    engine::Ref<engine::ui::Text> numCoinsText;
    engine::Ref<engine::fx::ParticleSystem> coinsParticles;
    engine::Ref<engine::SceneObject> loadingPopup;  // never shown

    bool ValidForAndroidBackButton() const override { return true; }
    void Start() override;
    void OnDestroy() override;
    void OnCoinsChanged(int coins);
    void OnBuyButtonPressed(int numCoins);

private:
    engine::EventToken _coinsToken = 0;
};

}  // namespace Cobbleton::Game::Popups

namespace Cobbleton::Game::UI {

class IapRow : public engine::Component {
public:
    engine::Ref<Popups::BuyCoinsPopup> buyCoinsPopup;
    engine::Ref<engine::SceneObject> mostPopular;
    engine::Ref<engine::SceneObject> bestValue;
    engine::Ref<engine::SceneObject> discount;
    engine::Ref<engine::ui::Text> discountText;
    engine::Ref<engine::ui::Text> numCoinsText;
    engine::Ref<engine::ui::Text> priceText;
    engine::Ref<engine::ui::Image> coinsImage;
    std::vector<std::string> coinIcons;  // sprite references, by CoinIcon
    Common::IapItem cachedItem;

    void Fill(const Common::IapItem& item);
    // Asks the store for the offer; the coins come when it reports success.
    void OnPurchaseButtonPressed();
    void OnDestroy() override;

private:
    void StopListening();
    bool _purchasePending = false;
    engine::EventToken _succeededToken = 0;
    engine::EventToken _failedToken = 0;
};

}  // namespace Cobbleton::Game::UI

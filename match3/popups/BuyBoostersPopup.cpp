/*
 * Sells one kind of booster for coins. SetBooster has to follow the opening of the popup: it
 * remembers the button whose booster is on offer and fills in the texts, and Buy does nothing
 * without that button. Buy closes the popup first, then either spends the coins and stores the new
 * stock in Prefs, or opens the coin shop, whose closing brings this offer back.
 */
#include "match3/popups/BuyBoostersPopup.h"

#include "engine/io/Prefs.h"
#include "match3/currency/CoinsSystem.h"
#include "match3/popups/BuyCoinsPopup.h"
#include "match3/popups/detail/PopupHelpers.h"
#include "match3/ui/BuyBoosterButton.h"

namespace Cobbleton::Game::Popups {

using Logging = Common::EventLogger::Match3LoggingEvent;
using Common::ToolType;

namespace {

struct BoosterText {
    const char* name;
    const char* description;
    Logging purchase;
};

BoosterText TextFor(ToolType tool) {
    switch (tool) {
        case ToolType::Lollipop:
            return {"Lollipop", "Destroy one candy of your choice on the board.", Logging::BuyLollipopToolContinue};
        case ToolType::Bomb:
            return {"Bomb", "Destroy all the adjacent candies.", Logging::BuyUniversalBombToolContinue};
        case ToolType::Switch:
            return {"Switch", "Switch two candies.", Logging::BuySwitchToolContinue};
        // Leaves the switch for the return below, which also serves a number outside the enum, so
        // a text is returned in every case.
        case ToolType::ColorBomb:
            break;
    }
    return {"Color bomb", "Destroy all the candies of the same random color.", Logging::BuyColorBombToolContinue};
}

int ConfigValue(const engine::OrderedMap<ToolType, int>& table, ToolType tool, int fallback) {
    const auto found = table.find(tool);
    return found == table.end() ? fallback : found->second;
}

}  // namespace

void BuyBoostersPopup::Start() {
    Popup::Start();
    if (numCoinsText) numCoinsText->text = std::to_string(detail::Coins());
}

void BuyBoostersPopup::SetBooster(UI::BuyBoosterButton* button) {
    buyButton = button;
    if (!button) return;
    const ToolType tool = button->toolType;
    const BoosterText text = TextFor(tool);
    if (boosterImage) {
        // Indexed by the number of the ToolType, so the order must follow the enum: 0 lollipop, 1
        // bomb, 2 switch, 3 colour bomb.
        const std::string* sprites[] = {&lollipopSprite, &bombSprite, &switchSprite, &colorBombSprite};
        boosterImage->sprite = *sprites[static_cast<int>(tool)];
        boosterImage->SetNativeSize();
    }
    if (boosterNameText) boosterNameText->text = text.name;
    if (boosterDescriptionText) boosterDescriptionText->text = text.description;
    const Common::GameConfiguration* config = detail::Config();
    if (!config) return;
    if (boosterAmountText) boosterAmountText->text = std::to_string(ConfigValue(config->ingameBoosterAmount, tool, 1));
    // The fallback of 100 must equal the one in Buy, or a tool missing from the config would show
    // one price and charge another.
    if (boosterCostText) boosterCostText->text = std::to_string(ConfigValue(config->ingameBoosterCost, tool, 100));
}

void BuyBoostersPopup::Buy() {
    UI::BuyBoosterButton* button = buyButton.Get();
    if (!button) return;
    const ToolType tool = button->toolType;
    const int count = UI::BoosterStock(tool);
    // Held as Refs because the callbacks below run later, when the scene or the button may be
    // gone; a Ref then tests as null.
    engine::Ref<Scenes::GameScene> scene(detail::LevelScene(*this));
    engine::Ref<UI::BuyBoosterButton> held(button);
    Close();
    const Common::GameConfiguration* config = detail::Config();
    if (!scene || !config) return;
    const int cost = ConfigValue(config->ingameBoosterCost, tool, 100);
    // Having exactly the price is enough: at a cost of 100, 100 coins buy and 99 lead to the shop.
    if (cost <= detail::Coins()) {
        if (auto* manager = Common::PuzzleMatchManager::instance(); manager && manager->coinsSystem)
            manager->coinsSystem->SpendCoins(cost);
        if (coinParticles) coinParticles->Play();
        detail::PlayUiSound("CoinsPopButton");
        // With 2 in stock and an amount of 3, the total 5 is both stored and shown on the button.
        const int stock = count + ConfigValue(config->ingameBoosterAmount, tool, 1);
        engine::Prefs::SetInt(UI::BoosterStockKey(tool), stock);
        button->UpdateAmount(stock);
        detail::Log(TextFor(tool).purchase, scene.Get());
        return;
    }
    detail::PlayUiSound("Button");
    // The callbacks capture the Refs and not this popup, which is already closed. The offer
    // returns whether or not coins were bought.
    scene->OpenPopup<BuyCoinsPopup>("Popups/BuyCoinsPopup", [scene, held](BuyCoinsPopup* shop) {
        shop->onClose.Add([scene, held] {
            if (!scene) return;
            scene->OpenPopup<BuyBoostersPopup>("Popups/BuyBoostersPopup",
                                               [held](BuyBoostersPopup* again) { again->SetBooster(held.Get()); });
        });
    });
}

}  // namespace Cobbleton::Game::Popups

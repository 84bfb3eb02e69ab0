// The popups' types for scene data, in one place so that every base is
// registered before the kinds that derive from it.
#include "engine/types/TypeRegistry.h"
#include "engine/ui/Methods.h"
#include "match3/popups/AnimatedButton.h"
#include "match3/popups/BuyBoostersPopup.h"
#include "match3/popups/BuyCoinsPopup.h"
#include "match3/popups/BuyLivesPopup.h"
#include "match3/popups/EndGamePopup.h"
#include "match3/popups/ExitGamePopup.h"
#include "match3/popups/InGameSettingsPopup.h"
#include "match3/popups/LevelGoalsPopup.h"
#include "match3/popups/NoMovesOrTimePopup.h"
#include "match3/popups/Popup.h"
#include "match3/popups/RegenLevelPopup.h"
#include "match3/popups/SpecialCandiesAwardPopup.h"
#include "match3/popups/SpriteSwapper.h"

namespace Cobbleton::Game::Popups {

using engine::RegisterComponent;
using engine::ui::RegisterMethods;

// Fills the type registry with the names that scene data uses for popup classes, their fields and
// the methods a button can call. The order matters: Core::Popup comes before its kinds, and
// EndGamePopup before WinPopup and LosePopup, which add no fields of their own. The strings stand
// apart from the C++ names, so renaming a member leaves existing data readable, while changing a
// string cuts that data off. Two keys differ from their members on purpose: "onOpen" and "onClose"
// fill the call lists onOpenCalls and onCloseCalls, not the events of those names, and "onClick"
// fills m_onClick.
ENGINE_REGISTER_TYPES {
    RegisterComponent<Core::Popup>("Cobbleton.Core.Popup")
        .Field("onOpen", &Core::Popup::onOpenCalls)
        .Field("onClose", &Core::Popup::onCloseCalls);
    RegisterMethods<Core::Popup>().Method("Close", &Core::Popup::Close);

    RegisterComponent<Core::AnimatedButton>("Cobbleton.Core.AnimatedButton")
        .Field("interactable", &Core::AnimatedButton::interactable)
        .Field("onClick", &Core::AnimatedButton::m_onClick);
    RegisterMethods<Core::AnimatedButton>().Method("Press", &Core::AnimatedButton::Press);
    RegisterComponent<Core::SpriteSwapper>("Cobbleton.Core.SpriteSwapper")
        .Field("enabledSprite", &Core::SpriteSwapper::enabledSprite)
        .Field("disabledSprite", &Core::SpriteSwapper::disabledSprite);
    RegisterMethods<Core::SpriteSwapper>().Method("SwapSprite", &Core::SpriteSwapper::SwapSprite);

    RegisterComponent<LevelGoalsPopup, Core::Popup>("Cobbleton.Game.Popups.LevelGoalsPopup")
        .Field("goalGroup", &LevelGoalsPopup::goalGroup)
        .Field("goalPrefab", &LevelGoalsPopup::goalPrefab)
        .Field("scoreGoalGroup", &LevelGoalsPopup::scoreGoalGroup)
        .Field("scoreGoalAmountText", &LevelGoalsPopup::scoreGoalAmountText)
        .Field("scoreGoalOnlyItem", &LevelGoalsPopup::scoreGoalOnlyItem)
        .Field("scoreGoalOnlyItemText", &LevelGoalsPopup::scoreGoalOnlyItemText);

    RegisterComponent<EndGamePopup, Core::Popup>("Cobbleton.Game.Popups.EndGamePopup")
        .Field("levelText", &EndGamePopup::levelText)
        .Field("scoreText", &EndGamePopup::scoreText)
        .Field("goalGroup", &EndGamePopup::goalGroup)
        .Field("scoreOnlyReachedText", &EndGamePopup::scoreOnlyReachedText)
        .Field("girl", &EndGamePopup::girl)
        .Field("boy", &EndGamePopup::boy);
    RegisterMethods<EndGamePopup>().Method("Replay", &EndGamePopup::Replay);
    RegisterComponent<WinPopup, EndGamePopup>("Cobbleton.Game.Popups.WinPopup");
    RegisterComponent<LosePopup, EndGamePopup>("Cobbleton.Game.Popups.LosePopup");

    RegisterComponent<NoMovesOrTimePopup, Core::Popup>("Cobbleton.Game.Popups.NoMovesOrTimePopup")
        .Field("numCoinsText", &NoMovesOrTimePopup::numCoinsText)
        .Field("movesGroup", &NoMovesOrTimePopup::movesGroup)
        .Field("timeGroup", &NoMovesOrTimePopup::timeGroup)
        .Field("title1Text", &NoMovesOrTimePopup::title1Text)
        .Field("title2Text", &NoMovesOrTimePopup::title2Text)
        .Field("numExtraMovesText", &NoMovesOrTimePopup::numExtraMovesText)
        .Field("costText", &NoMovesOrTimePopup::costText)
        .Field("coinParticles", &NoMovesOrTimePopup::coinParticles)
        .Field("girl", &NoMovesOrTimePopup::girl)
        .Field("boy", &NoMovesOrTimePopup::boy);
    RegisterMethods<NoMovesOrTimePopup>()
        .Method("Play", &NoMovesOrTimePopup::Play)
        .Method("Exit", &NoMovesOrTimePopup::Exit);

    RegisterComponent<ExitGamePopup, Core::Popup>("Cobbleton.Game.Popups.ExitGamePopup");
    RegisterMethods<ExitGamePopup>()
        .Method("CloseAndResume", &ExitGamePopup::CloseAndResume)
        .Method("Exit", &ExitGamePopup::Exit);

    RegisterComponent<InGameSettingsPopup, Core::Popup>("Cobbleton.Game.Popups.InGameSettingsPopup")
        .Field("soundButton", &InGameSettingsPopup::soundButton)
        .Field("musicButton", &InGameSettingsPopup::musicButton);
    RegisterMethods<InGameSettingsPopup>()
        .Method("Sound", &InGameSettingsPopup::Sound)
        .Method("Music", &InGameSettingsPopup::Music)
        .Method("Exit", &InGameSettingsPopup::Exit);

    RegisterComponent<BuyBoostersPopup, Core::Popup>("Cobbleton.Game.Popups.BuyBoostersPopup")
        .Field("lollipopSprite", &BuyBoostersPopup::lollipopSprite)
        .Field("bombSprite", &BuyBoostersPopup::bombSprite)
        .Field("switchSprite", &BuyBoostersPopup::switchSprite)
        .Field("colorBombSprite", &BuyBoostersPopup::colorBombSprite)
        .Field("boosterNameText", &BuyBoostersPopup::boosterNameText)
        .Field("boosterDescriptionText", &BuyBoostersPopup::boosterDescriptionText)
        .Field("boosterImage", &BuyBoostersPopup::boosterImage)
        .Field("boosterAmountText", &BuyBoostersPopup::boosterAmountText)
        .Field("boosterCostText", &BuyBoostersPopup::boosterCostText)
        .Field("numCoinsText", &BuyBoostersPopup::numCoinsText)
        .Field("coinParticles", &BuyBoostersPopup::coinParticles);
    RegisterMethods<BuyBoostersPopup>().Method("Buy", &BuyBoostersPopup::Buy);

    RegisterComponent<BuyCoinsPopup, Core::Popup>("Cobbleton.Game.Popups.BuyCoinsPopup")
        .Field("iapItemsParent", &BuyCoinsPopup::iapItemsParent)
        .Field("iapRowPrefab", &BuyCoinsPopup::iapRowPrefab)
        .Field("numCoinsText", &BuyCoinsPopup::numCoinsText)
        .Field("coinsParticles", &BuyCoinsPopup::coinsParticles)
        .Field("loadingPopup", &BuyCoinsPopup::loadingPopup);
    RegisterComponent<UI::IapRow>("Cobbleton.Game.UI.IapRow")
        .Field("mostPopular", &UI::IapRow::mostPopular)
        .Field("bestValue", &UI::IapRow::bestValue)
        .Field("discount", &UI::IapRow::discount)
        .Field("discountText", &UI::IapRow::discountText)
        .Field("numCoinsText", &UI::IapRow::numCoinsText)
        .Field("priceText", &UI::IapRow::priceText)
        .Field("coinsImage", &UI::IapRow::coinsImage)
        .Field("coinIcons", &UI::IapRow::coinIcons);
    RegisterMethods<UI::IapRow>().Method("OnPurchaseButtonPressed", &UI::IapRow::OnPurchaseButtonPressed);

    RegisterComponent<BuyLivesPopup, Core::Popup>("Cobbleton.Game.Popups.BuyLivesPopup")
        .Field("lifeSprite", &BuyLivesPopup::lifeSprite)
        .Field("lifeImages", &BuyLivesPopup::lifeImages)
        .Field("refillCostText", &BuyLivesPopup::refillCostText)
        .Field("timeToNextLifeText", &BuyLivesPopup::timeToNextLifeText)
        .Field("lifeParticles", &BuyLivesPopup::lifeParticles)
        .Field("refillButton", &BuyLivesPopup::refillButton)
        .Field("refillButtonImage", &BuyLivesPopup::refillButtonImage)
        .Field("refillButtonDisabledSprite", &BuyLivesPopup::refillButtonDisabledSprite);
    RegisterMethods<BuyLivesPopup>()
        .Method("Refill", &BuyLivesPopup::Refill)
        .Method("CloseButtonPressed", &BuyLivesPopup::CloseButtonPressed);

    RegisterComponent<RegenLevelPopup, Core::Popup>("Cobbleton.Game.Popups.RegenLevelPopup")
        .Field("text", &RegenLevelPopup::text);
    RegisterComponent<SpecialCandiesAwardPopup, Core::Popup>("Cobbleton.Game.Popups.SpecialCandiesAwardPopup");
}

}  // namespace Cobbleton::Game::Popups

#include "match3/ui/BuyBoosterButton.h"

#include "engine/io/Prefs.h"
#include "engine/types/TypeRegistry.h"
#include "engine/ui/Methods.h"
#include "match3/board/GameBoard.h"
#include "match3/popups/BuyBoostersPopup.h"
#include "match3/scenes/GameScene.h"

namespace Cobbleton::Game::UI {

std::string BoosterStockKey(Common::ToolType tool) { return "num_boosters_" + std::to_string(static_cast<int>(tool)); }

int BoosterStock(Common::ToolType tool) { return engine::Prefs::GetInt(BoosterStockKey(tool), 0); }

void BuyBoosterButton::OnButtonPressed() {
    Scenes::GameScene* scene = gameScene.Get();
    if (!scene) return;
    // The award at the end of a level spends what is left; boosters have no part in it.
    if (scene->gameBoard && scene->gameBoard->CurrentlyAwarding()) return;
    // Before the start and over the goals preview or an end popup the level takes no booster.
    if (scene->ControlsLocked()) return;
    if (BoosterStock(toolType) != 0) {
        scene->EnableBoosterMode(this);
        return;
    }
    engine::Ref<BuyBoosterButton> self = this;
    scene->OpenPopup<Popups::BuyBoostersPopup>(
        "Popups/BuyBoostersPopup",
        [self](Popups::BuyBoostersPopup* popup) {
            if (popup && self) popup->SetBooster(self.Get());
        },
        true);
}

void BuyBoosterButton::UpdateAmount(int amount) {
    if (amountGroup) amountGroup->SetActive(amount != 0);
    if (moreGroup) moreGroup->SetActive(amount == 0);
    if (amount != 0 && amountText) amountText->text = std::to_string(amount);
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<BuyBoosterButton>("Cobbleton.Game.UI.BuyBoosterButton")
        .Field("toolType", &BuyBoosterButton::toolType)
        .Field("gameScene", &BuyBoosterButton::gameScene)
        .Field("amountGroup", &BuyBoosterButton::amountGroup)
        .Field("moreGroup", &BuyBoosterButton::moreGroup)
        .Field("amountText", &BuyBoosterButton::amountText);
    engine::ui::RegisterMethods<BuyBoosterButton>().Method("OnButtonPressed", &BuyBoosterButton::OnButtonPressed);
}

}  // namespace Cobbleton::Game::UI

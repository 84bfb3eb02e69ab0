/*
 * Redraws the menu on two signals, an inventory change and the time service's TimerUpdated, and
 * listens to both only between OnEnable and OnDisable. A completed refill and the back key both
 * end in CloseRefillLivesMenu, so whoever opened the menu is told the same way however it closes.
 */
#include "match3/RefillLivesMenu.h"

#include <string>

#include "data/player/Player.h"
#include "engine/types/TypeRegistry.h"
#include "engine/ui/Methods.h"
#include "frame/AppInterface.h"
#include "frame/time/TimeServiceManager.h"
#include "frame/time/TimeUtility.h"
#include "match3/GameSwitchManager.h"

namespace {

// Null when there is no app interface, so each caller checks the result before use.
TimeServiceManager* Clock() {
    if (!AppInterface::DoesInstanceExist()) return nullptr;
    return AppInterface::Instance()->TimeServiceManager.Get();
}

}  // namespace

void RefillLivesMenu::OnEnable() {
    if (Player::instance)
        _inventoryToken = Player::instance->inventory.inventoryUpdate.Add([this] { UpdateDisplay(); });
    if (TimeServiceManager* clock = Clock()) _timerToken = clock->TimerUpdated.Add([this] { UpdateDisplay(); });
}

// Fills the texts once without waiting for the first signal.
void RefillLivesMenu::Start() { UpdateDisplay(); }

void RefillLivesMenu::OnDisable() {
    // Player and clock are looked up again because either may have gone since OnEnable. The tokens
    // are zeroed in any case, so a later OnEnable starts afresh.
    if (Player::instance) Player::instance->inventory.inventoryUpdate.Remove(_inventoryToken);
    if (TimeServiceManager* clock = Clock()) clock->TimerUpdated.Remove(_timerToken);
    _inventoryToken = _timerToken = 0;
}

void RefillLivesMenu::UpdateDisplay() {
    if (!Player::instance) return;
    Player& player = *Player::instance;
    if (timerText) {
        const TimeServiceManager* clock = Clock();
        // Without a clock the time shown is that of zero seconds.
        timerText->text =
            TimeUtility::FormatTimeInSecondsString(clock ? clock->TimeRemainingInSecondsUntilNextRefill() : 0);
    }
    if (livesText) livesText->text = std::to_string(player.inventory.Lives());
    if (refillLivesButton)
        refillLivesButton->interactable = !player.IsFullOnLives() && player.HasEnoughCoinsToRefillLives();
}

void RefillLivesMenu::RefillLives() {
    // At full lives a refill would take the coins for nothing; the button is
    // off then, but the lives may have come back since it was last drawn.
    if (!Player::instance || Player::instance->IsFullOnLives() || !Player::instance->HasEnoughCoinsToRefillLives())
        return;
    Player::instance->RefillLivesToFull();
    CloseRefillLivesMenu();
}

void RefillLivesMenu::CloseRefillLivesMenu() {
    // A listener on this instance's event marks the menu as opened over a level. Just one of the
    // two events is raised: the level's, followed by OnUnsubscribe on the switch manager, or the
    // meta game's shared one. The listeners run before CloseMenu, while the menu is still open.
    if (!OnClosingFromMinigame.Empty()) {
        OnClosingFromMinigame.Invoke();
        GameSwitchManager::instance().OnUnsubscribe();
    } else {
        OnRefillLivesMenuDismissed.Invoke();
    }
    CloseMenu();
}

bool RefillLivesMenu::HandleAndroidBackNavigation() {
    // False reports the back key as not handled and leaves the menu open.
    if (!closeMenuOnAndroidBackButton) return false;
    CloseRefillLivesMenu();
    return true;
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<RefillLivesMenu, DefaultMenu>("RefillLivesMenu")
        .Field("timerText", &RefillLivesMenu::timerText)
        .Field("livesText", &RefillLivesMenu::livesText)
        .Field("refillLivesButton", &RefillLivesMenu::refillLivesButton);
    engine::ui::RegisterMethods<RefillLivesMenu>()
        .Method("UpdateDisplay", &RefillLivesMenu::UpdateDisplay)
        .Method("RefillLives", &RefillLivesMenu::RefillLives)
        .Method("CloseRefillLivesMenu", &RefillLivesMenu::CloseRefillLivesMenu);
}

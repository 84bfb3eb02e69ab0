// The offer to refill all lives for coins, opened from the meta game (the play
// button without lives) or over a level (the level asks for lives). It shows
// the player's lives and the time to the next free one, and offers the refill
// only when lives are short and the coins suffice.
#pragma once

#include "engine/core/Object.h"
#include "engine/events/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frame/menus/DefaultMenu.h"

class RefillLivesMenu : public DefaultMenu {
public:
    engine::Ref<engine::ui::Text> timerText;
    engine::Ref<engine::ui::Text> livesText;
    engine::Ref<engine::ui::Button> refillLivesButton;
    // Set while the menu is open over a level: closing hands back to it.
    engine::Event<> OnClosingFromMinigame;
    // Closed from the meta game.
    static inline engine::Event<> OnRefillLivesMenuDismissed;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    bool HandleAndroidBackNavigation() override;

    void UpdateDisplay();
    void RefillLives();
    void CloseRefillLivesMenu();

private:
    engine::EventToken _inventoryToken = 0;
    engine::EventToken _timerToken = 0;
};

/*
 * Answers two buttons: one toggles a menu through the reference kept in settingsMenu, the other
 * hides two menus in a row. Opening and hiding go through AppMenus and are skipped when it gives
 * null.
 */
#include "frame/menus/SettingsButton.h"

#include "engine/types/TypeRegistry.h"
#include "engine/ui/Methods.h"
#include "frame/menus/AppMenuManager.h"
#include "frame/menus/AppMenus.h"
#include "frame/menus/TermsOfServiceMenu.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<SettingsButton>("SettingsButton");
    engine::ui::RegisterMethods<SettingsButton>().Method("showSettingMenu", &SettingsButton::showSettingMenu);
    engine::RegisterComponent<BackToMainSceneButton>("BackToMainSceneButton");
    engine::ui::RegisterMethods<BackToMainSceneButton>().Method("BackToMainScene",
                                                                &BackToMainSceneButton::BackToMainScene);
}

void SettingsButton::showSettingMenu() {
    // The Ref tests false once its menu is gone, so after the player has closed the menu this same
    // press opens a new one.
    if (settingsMenu) {
        settingsMenu->CloseMenu();
        // Forgotten at once, so the next press opens a menu again.
        settingsMenu = nullptr;
        return;
    }
    if (auto* menus = AppMenus("SettingsButton")) settingsMenu = menus->ShowTermsOfServiceMenu();
}

void BackToMainSceneButton::BackToMainScene() {
    auto* menus = AppMenus("BackToMainSceneButton");
    if (!menus) return;
    menus->HideDesignSpotMenu();
    menus->HidePlayerTaskMenu();
}

/*
 * Makes the settings menu known to the engine and answers its two buttons, which the UI reaches by
 * the method names registered here.
 */
#include "frame/menus/SettingMenu.h"

#include "engine/types/TypeRegistry.h"
#include "engine/ui/Methods.h"
#include "frame/menus/AppMenuManager.h"
#include "frame/menus/AppMenus.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<SettingMenu, DefaultMenu>("SettingMenu");
    engine::ui::RegisterMethods<SettingMenu>()
        .Method("CloseButtonClicked", &SettingMenu::CloseButtonClicked)
        .Method("ToSButtonClicked", &SettingMenu::ToSButtonClicked);
}

void SettingMenu::CloseButtonClicked() { CloseMenu(); }

void SettingMenu::ToSButtonClicked() {
    // A null result from AppMenus makes the press do nothing.
    if (auto* menus = AppMenus("SettingMenu")) menus->ShowTermsOfServiceMenu();
}

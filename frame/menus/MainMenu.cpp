/*
 * The button handlers ask the stack returned by AppMenus to show another menu or an alert. They
 * look it up at each press and do nothing when it is null, so this menu holds no pointer to it.
 * Four handlers are registered by name for template buttons.
 */
#include "frame/menus/MainMenu.h"

#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"
#include "engine/ui/Methods.h"
#include "frame/menus/AppMenuManager.h"
#include "frame/menus/AppMenus.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<MainMenu, DefaultMenu>("MainMenu").Field("InfoLabel", &MainMenu::InfoLabel);
    engine::ui::RegisterMethods<MainMenu>()
        .Method("LicenseButtonPressed", &MainMenu::LicenseButtonPressed)
        .Method("TestMenuPressed", &MainMenu::TestMenuPressed)
        .Method("AlertPopupPressed", &MainMenu::AlertPopupPressed)
        .Method("AlertConfirmationPressed", &MainMenu::AlertConfirmationPressed);
}

void MainMenu::MenuDidBecomeTopMenu() {
    DefaultMenu::MenuDidBecomeTopMenu();
    // Set again whenever the menu returns to the top, as when the menu above it is removed.
    if (InfoLabel) InfoLabel->text = "DeviceName: " + engine::Device::DeviceName();
}

void MainMenu::LicenseButtonPressed() {
    if (auto* menus = AppMenus("MainMenu")) menus->ShowLicenseMenu();
}

void MainMenu::TestMenuPressed() {
    if (auto* menus = AppMenus("MainMenu")) menus->ShowMainTestMenu();
}

void MainMenu::AlertPopupPressed() {
    // The callback captures nothing, so it does not depend on this menu still existing when the
    // player confirms.
    if (auto* menus = AppMenus("MainMenu"))
        menus->ShowAlertMessage("the title", "this is a message to the user",
                                [] { engine::Log::Info("Confirm Pressed"); });
}

void MainMenu::AlertConfirmationPressed() {
    if (auto* menus = AppMenus("MainMenu"))
        menus->ShowAlertConfirmDecline(
            "the title", "this is a message to the user", [] { engine::Log::Info("Confirm Pressed"); },
            [] { engine::Log::Info("Decline Pressed"); });
}

// Only the spot is passed on; the button is unused and therefore unnamed.
void MainMenu::BestFriendButtonPressed(ApparelSpot* spot, engine::ui::Button*) {
    if (auto* menus = AppMenus("MainMenu")) menus->ShowOptionsMenu(spot);
}

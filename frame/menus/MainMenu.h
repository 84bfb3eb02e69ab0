// A developer menu with shortcuts to the licences, the test menu, sample
// alerts and the outfit menu. Nothing in the game opens it.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frame/menus/DefaultMenu.h"

class ApparelSpot;

class MainMenu : public DefaultMenu {
public:
    engine::Ref<engine::ui::Text> InfoLabel;

    void MenuDidBecomeTopMenu() override;
    void LicenseButtonPressed();
    void TestMenuPressed();
    void AlertPopupPressed();
    void AlertConfirmationPressed();
    void BestFriendButtonPressed(ApparelSpot* spot, engine::ui::Button* button);
};

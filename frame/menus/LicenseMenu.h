// Shows the open-source licence texts that ship with the game, in a scroll
// view; the text is read each time the menu comes to the top.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "frame/menus/DefaultMenu.h"

class LicenseMenu : public DefaultMenu {
public:
    engine::Ref<engine::ui::Text> LicenseText;

    void MenuDidBecomeTopMenu() override;
};

// The settings menu: a close button and the way back to the terms of service.
// Nothing in the game opens it yet.
#pragma once

#include "frame/menus/DefaultMenu.h"

class SettingMenu : public DefaultMenu {
public:
    void CloseButtonClicked();
    void ToSButtonClicked();
};

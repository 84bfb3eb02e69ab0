// The HUD's settings button. It toggles the terms-of-service menu: a press
// opens one and remembers it, the next press closes it while it is still
// open, or opens a new one when the player closed it in between.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "frame/menus/DefaultMenu.h"

class SettingsButton : public engine::Component {
public:
    engine::Ref<DefaultMenu> settingsMenu;

    void showSettingMenu();
};

// The button that takes the player back out of the meta game's menus: it
// closes the design-spot menu and the task list.
class BackToMainSceneButton : public engine::Component {
public:
    void BackToMainScene();
};

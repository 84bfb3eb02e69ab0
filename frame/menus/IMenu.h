// What the menu stack asks of a menu. A menu is a scene component, and its
// object carries exactly one component that implements this interface.
#pragma once

#include "engine/core/SceneObject.h"

namespace Halvorn::UI {

class MenuManager;

class IMenu {
public:
    virtual ~IMenu() = default;

    virtual engine::SceneObject* gameObject() = 0;
    virtual void SetMenuManager(MenuManager* menuManager) = 0;
    virtual bool DoesHideMenusBelowMenu() = 0;
    virtual bool DoesBlockInteractionBelowMenu() = 0;
    virtual void MenuDidBecomeTopMenu() = 0;
    virtual void MenuAddedToMenuManager(MenuManager* menuManager) = 0;
    virtual void MenuRemovedFromMenuManager(MenuManager* menuManager) = 0;
    virtual void SetMenuToBeVisible(bool shouldBeVisible) = 0;
    virtual void SetMenuInteractability(bool shouldBeInteractable) = 0;
    // True when the menu used up the back key.
    virtual bool HandleAndroidBackNavigation() = 0;
};

}  // namespace Halvorn::UI

// The base of every game menu. It shows and hides its whole view at once
// through the group fader on its root (opacity 1 or 0; the object stays
// active), lets the stack switch its touches, and closes itself, which takes
// it off the stack and destroys it. Menus with animations or contents of
// their own override the view operations and call these first.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "frame/menus/IMenu.h"
#include "frame/menus/MenuManager.h"

class DefaultMenu : public engine::Component, public Halvorn::UI::IMenu {
public:
    bool allowTouchesBelowMenu = false;
    bool shouldHideMenusBelowMenu = true;
    bool closeMenuOnAndroidBackButton = true;

    engine::SceneObject* gameObject() override { return &GetObject(); }
    virtual Halvorn::UI::MenuManager* GetMenuManager() const { return _menuManager.Get(); }
    void SetMenuManager(Halvorn::UI::MenuManager* menuManager) override { _menuManager = menuManager; }
    bool DoesHideMenusBelowMenu() override { return shouldHideMenusBelowMenu; }
    bool DoesBlockInteractionBelowMenu() override { return !allowTouchesBelowMenu; }
    void MenuDidBecomeTopMenu() override {}
    void SetMenuToBeVisible(bool shouldBeVisible) override;
    void SetMenuInteractability(bool shouldBeInteractable) override;
    void MenuAddedToMenuManager(Halvorn::UI::MenuManager*) override {}
    void MenuRemovedFromMenuManager(Halvorn::UI::MenuManager*) override {}
    virtual void CloseMenu();
    virtual void ShowView();
    virtual void HideView();
    bool HandleAndroidBackNavigation() override;

    bool IsShown() const { return IsVisible; }

protected:
    // The group fader on the menu's root, added when the template has none.
    engine::ui::CanvasGroup& CanvasGroup();

    bool IsVisible = false;
    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;

private:
    engine::Ref<Halvorn::UI::MenuManager> _menuManager;
    bool _areTouchesEnabled = false;
    bool _shouldBeVisible = false;
};

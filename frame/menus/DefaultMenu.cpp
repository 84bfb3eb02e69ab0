/*
 * The group fader on the menu's root carries the whole view state: ShowView and HideView set its
 * opacity, SetMenuInteractability its two input flags, and CanvasGroup() finds or adds it on first
 * use. The menu stack drives these calls. A close button and, when allowed, the back key lead to
 * CloseMenu, which asks the manager to take the menu off.
 */
#include "frame/menus/DefaultMenu.h"

#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"
#include "engine/ui/Methods.h"
#include "frame/menus/MenuManager.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<DefaultMenu>("DefaultMenu")
        .Field("allowTouchesBelowMenu", &DefaultMenu::allowTouchesBelowMenu)
        .Field("shouldHideMenusBelowMenu", &DefaultMenu::shouldHideMenusBelowMenu)
        .Field("closeMenuOnAndroidBackButton", &DefaultMenu::closeMenuOnAndroidBackButton);
    // Close buttons of the templates bind to it.
    engine::ui::RegisterMethods<DefaultMenu>().Method("CloseMenu", &DefaultMenu::CloseMenu);
}

engine::ui::CanvasGroup& DefaultMenu::CanvasGroup() {
    if (!_canvasGroup) {
        _canvasGroup = GetObject().GetComponent<engine::ui::CanvasGroup>();
        if (!_canvasGroup) _canvasGroup = GetObject().AddComponent<engine::ui::CanvasGroup>();
    }
    return *_canvasGroup;
}

void DefaultMenu::SetMenuToBeVisible(bool shouldBeVisible) {
    _shouldBeVisible = shouldBeVisible;
    // The wish is stored above even when the component is no longer alive; only the view is left
    // untouched.
    if (!IsAlive()) return;
    if (shouldBeVisible)
        ShowView();
    else
        HideView();
}

void DefaultMenu::SetMenuInteractability(bool shouldBeInteractable) {
    _areTouchesEnabled = shouldBeInteractable;
    auto& group = CanvasGroup();
    group.interactable = shouldBeInteractable;
    group.blocksRaycasts = shouldBeInteractable;
}

void DefaultMenu::CloseMenu() {
    Halvorn::UI::MenuManager* manager = GetMenuManager();
    if (!manager) {
        // Not on a stack (never shown, or already closed): nothing can take it off.
        engine::Log::Error("{0} cannot close: it is on no menu stack", ToString());
        return;
    }
    manager->RemoveMenu(static_cast<Halvorn::UI::IMenu*>(this), true);
}

void DefaultMenu::ShowView() {
    CanvasGroup().alpha = 1;
    IsVisible = true;
}

void DefaultMenu::HideView() {
    CanvasGroup().alpha = 0;
    IsVisible = false;
}

bool DefaultMenu::HandleAndroidBackNavigation() {
    // False passes the key on to the menu below. True ends the manager's walk, which marks the
    // stack as changing, so the removal asked for by CloseMenu is queued until the walk is over.
    if (!closeMenuOnAndroidBackButton) return false;
    CloseMenu();
    return true;
}

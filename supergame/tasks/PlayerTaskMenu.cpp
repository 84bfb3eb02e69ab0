/*
 * Splits an animated close in two: CloseMenu marks the menu as closing and lowers the animator's
 * flag, and HideAnimationEnded, registered by name, finishes through DefaultMenu. The back key
 * goes straight to the base close.
 */
#include "supergame/tasks/PlayerTaskMenu.h"

#include "engine/types/TypeRegistry.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Methods.h"
#include "supergame/tasks/PlayerTaskItem.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<PlayerTaskItem>("PlayerTaskItem");
    engine::RegisterComponent<PlayerTaskMenu, DefaultMenu>("PlayerTaskMenu");
    engine::ui::RegisterMethods<PlayerTaskMenu>().Method("HideAnimationEnded", &PlayerTaskMenu::HideAnimationEnded);
}

void PlayerTaskMenu::CloseMenu() {
    auto* animator = GetObject().GetComponent<engine::ui::Animator>();
    if (!animator || !engine::ui::Animator::HasAnimator(GetObject())) {
        DefaultMenu::CloseMenu();
        return;
    }
    // Set before the animator is told, so the end callback finds the close pending.
    _closing = true;
    animator->SetBool("TaskList_shown", false);
}

bool PlayerTaskMenu::HandleAndroidBackNavigation() {
    if (!closeMenuOnAndroidBackButton) return false;
    DefaultMenu::CloseMenu();
    return true;
}

void PlayerTaskMenu::HideAnimationEnded() {
    // Ignores an end event that no pending CloseMenu asked for.
    if (!_closing) return;
    _closing = false;
    DefaultMenu::CloseMenu();
}

void PlayerTaskMenu::RemoveListItem(PlayerTaskItem* taskItem) {
    if (taskItem) engine::Destroy(&taskItem->GetObject());
}

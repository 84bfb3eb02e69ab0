/*
 * Remembers the chosen spot and option and passes the menu's state to the animator on its own
 * object. Without an animator the choices are still kept.
 */
#include "supergame/designspots/DesignSpotMenu.h"

#include "engine/types/TypeRegistry.h"
#include "engine/ui/Animator.h"

ENGINE_REGISTER_TYPES { engine::RegisterComponent<DesignSpotMenu, DefaultMenu>("DesignSpotMenu"); }

void DesignSpotMenu::TriggerAnimator(bool show, bool showDesignSpotTabs) {
    auto* animator = GetObject().GetComponent<engine::ui::Animator>();
    if (!animator) return;
    // Each layout has its own flag and only the chosen one is written, so hiding needs the same
    // showDesignSpotTabs value as showing did.
    animator->SetBool(showDesignSpotTabs ? "TABS_Design Spot Menu_shown" : "NO TABS_Design Spot Menu_shown", show);
}

void DesignSpotMenu::UpdateLastSelectedOption(Item* item) {
    _lastSelectedItem = item;
    if (auto* animator = GetObject().GetComponent<engine::ui::Animator>())
        animator->SetBool("NO TABS_Design Spot Menu_selected", true);
}

void DesignSpotMenu::UpdateLastSelectedTab(DesignSpot* designSpot) {
    if (currentDesignSpot.Get() == designSpot) return;
    currentDesignSpot = designSpot;
}

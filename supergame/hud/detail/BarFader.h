// Shows or hides a HUD bar through the group fader on its object. The bar's
// object stays active, so the menus can still find it by name while it is
// hidden under a puzzle level.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace hud_detail {

inline void ShowBar(engine::SceneObject& bar, bool shown) {
    auto* fader = bar.GetComponent<engine::ui::CanvasGroup>();
    if (!fader) fader = bar.AddComponent<engine::ui::CanvasGroup>();
    fader->alpha = shown ? 1.0f : 0.0f;
    fader->interactable = shown;
    fader->blocksRaycasts = shown;
}

inline bool IsBarShown(const engine::SceneObject& bar) {
    const auto* fader = bar.GetComponent<engine::ui::CanvasGroup>();
    return bar.ActiveInHierarchy() && (!fader || fader->alpha > 0);
}

}  // namespace hud_detail

/*
 * Folds the enabled groups from an object up to the root into one state: alphas multiply, while a
 * single false switch turns that switch off for the result.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/types/TypeRegistry.h"

namespace engine::ui {

GroupState GroupStateOf(const SceneObject& object) {
    GroupState state;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        bool stop = false;
        for (auto* group : o->GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) continue;
            state.alpha *= group->alpha;
            state.interactable = state.interactable && group->interactable;
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
            // Stopping waits until the inner loop ends, so the other groups on the same object
            // still count; only those on its ancestors are skipped.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) break;
    }
    return state;
}

ENGINE_REGISTER_TYPES {
    RegisterComponent<CanvasGroup>("Engine.UI.CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine::ui

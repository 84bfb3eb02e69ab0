// The group fader of a UI subtree: its opacity multiplies every graphic below
// it, and its interactable and blocks-touches switches turn off the buttons
// and the pointer hits of the subtree. Groups nest unless one ignores its
// parents.
#pragma once

#include "engine/core/Component.h"

namespace engine::ui {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// The combined effect of the enabled groups on an object and above it.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const SceneObject& object);

}  // namespace engine::ui

// A button: a click, while it is interactable and no group fader above it
// turns interaction off, runs the calls bound in scene data (`onClick` in the
// data) and then the handlers added in code.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

class Button : public Component, public IPointerClickHandler {
public:
    bool interactable = true;
    std::vector<PersistentCall> onClickCalls;
    Event<> onClick;

    // Own flag and every group fader above.
    bool IsInteractable() const;
    void OnPointerClick(const PointerEventData& data) override;
    // Runs the click as a pointer would (tests, scripted input, keyboard).
    void Press();
};

}  // namespace engine::ui

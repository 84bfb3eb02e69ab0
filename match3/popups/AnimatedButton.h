// The popups' button: a click plays the "Pressed" animation and raises the
// click a moment later, so the press shows before the popup reacts; after a
// click the button ignores further clicks for half a second.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/tasks/Coroutine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/PointerHandlers.h"

namespace Cobbleton::Core {

class AnimatedButton : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    static constexpr double ClickDelaySeconds = 0.1;
    static constexpr double BlockSeconds = 0.5;

    bool interactable = true;
    std::vector<engine::ui::PersistentCall> m_onClick;  // scene data "onClick"
    engine::Event<> onClick;
    engine::Ref<engine::ui::Animator> animator;
    bool blockInput = false;

    void Start() override;
    void OnPointerClick(const engine::ui::PointerEventData& data) override;
    void Press();

private:
    engine::Coroutine RaiseClickLater();
    engine::Coroutine UnblockLater();
};

}  // namespace Cobbleton::Core

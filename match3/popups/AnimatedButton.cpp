/*
 * Turns a pointer click into a delayed click event. OnPointerClick filters the click and sets the
 * block, then Press starts the animation and the delay. Code that calls Press directly skips the
 * interactable and blockInput checks.
 */
#include "match3/popups/AnimatedButton.h"

namespace Cobbleton::Core {

void AnimatedButton::Start() { animator = GetObject().GetComponent<engine::ui::Animator>(); }

void AnimatedButton::OnPointerClick(const engine::ui::PointerEventData& data) {
    if (data.button != 0 || !interactable || blockInput) return;
    blockInput = true;
    Press();
    StartCoroutine(UnblockLater());
}

void AnimatedButton::Press() {
    if (!IsActiveAndEnabled()) return;
    if (animator) animator->SetTrigger("Pressed");
    StartCoroutine(RaiseClickLater());
}

engine::Coroutine AnimatedButton::RaiseClickLater() {
    co_await engine::WaitForSeconds{ClickDelaySeconds};
    // Calls set up in scene data run before the listeners added in code.
    engine::ui::InvokeCalls(m_onClick, ToString());
    onClick.Invoke();
}

engine::Coroutine AnimatedButton::UnblockLater() {
    co_await engine::WaitForSeconds{BlockSeconds};
    blockInput = false;
}

}  // namespace Cobbleton::Core

/*
 * Pointer clicks and direct calls share one route, Press, so the active, enabled and interactable
 * checks hold for both.
 */
#include "engine/ui/Button.h"

#include "engine/types/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Methods.h"

namespace engine::ui {

bool Button::IsInteractable() const { return interactable && GroupStateOf(GetObject()).interactable; }

void Button::OnPointerClick(const PointerEventData& data) {
    // Only button 0 clicks; a refused press runs neither the bound calls nor the code handlers.
    if (data.button != 0) return;
    Press();
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    InvokeCalls(onClickCalls, ToString());
    onClick.Invoke();
}

ENGINE_REGISTER_TYPES {
    RegisterComponent<Button>("Engine.UI.Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClickCalls);
    RegisterMethods<Button>().Method("Press", &Button::Press);
}

}  // namespace engine::ui

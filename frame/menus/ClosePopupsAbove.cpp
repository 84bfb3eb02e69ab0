/*
 * Turns a tap, which the UI delivers through the registered method name, into a static event that
 * other code can listen to.
 */
#include "frame/menus/ClosePopupsAbove.h"

#include "engine/types/TypeRegistry.h"
#include "engine/ui/Methods.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<ClosePopupsAbove>("ClosePopupsAbove");
    engine::ui::RegisterMethods<ClosePopupsAbove>().Method("OnTap", &ClosePopupsAbove::OnTap);
}

void ClosePopupsAbove::OnTap() {
    if (!closePopupTappedEvent.Empty()) closePopupTappedEvent.Invoke();
}

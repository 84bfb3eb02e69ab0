/*
 * Registers both puzzle menus with the type registry as components based on DefaultMenu.
 */
#include "engine/types/TypeRegistry.h"
#include "match3/Match3Popup.h"
#include "match3/RefillLivesMenu.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<Match3Popup, DefaultMenu>("Match3Popup");
    engine::RegisterComponent<RefillLivesMenu, DefaultMenu>("RefillLivesMenu");
}

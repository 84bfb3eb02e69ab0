#include "supergame/hud/TopHud.h"

#include "engine/types/TypeRegistry.h"

ENGINE_REGISTER_TYPES { engine::RegisterComponent<TopHud>("TopHud"); }

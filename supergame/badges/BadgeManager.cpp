/*
 * Registers BadgeManager by name, with no fields for scene data.
 */
#include "supergame/badges/BadgeManager.h"

#include "engine/types/TypeRegistry.h"

ENGINE_REGISTER_TYPES { engine::RegisterComponent<BadgeManager>("BadgeManager"); }

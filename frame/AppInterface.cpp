/*
 * Registers AppInterface as a component type, with none of its fields listed.
 */
#include "frame/AppInterface.h"

#include "engine/types/TypeRegistry.h"

ENGINE_REGISTER_TYPES { engine::RegisterComponent<AppInterface>("AppInterface"); }

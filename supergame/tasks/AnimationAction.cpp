/*
 * Registers AnimationAction by name; its finished flag is not scene data.
 */
#include "supergame/tasks/AnimationAction.h"

#include "engine/types/TypeRegistry.h"

ENGINE_REGISTER_TYPES { engine::RegisterComponent<AnimationAction>("AnimationAction"); }

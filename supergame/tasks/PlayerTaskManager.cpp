/*
 * Registers the task manager component under its text name.
 */
#include "supergame/tasks/PlayerTaskManager.h"

#include "engine/types/TypeRegistry.h"

ENGINE_REGISTER_TYPES { engine::RegisterComponent<PlayerTaskManager>("PlayerTaskManager"); }

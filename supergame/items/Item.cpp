/*
 * Registers Item by name, with its id as scene data.
 */
#include "supergame/items/Item.h"

#include "engine/types/TypeRegistry.h"

ENGINE_REGISTER_TYPES { engine::RegisterComponent<Item>("Item").Field("itemID", &Item::itemID); }

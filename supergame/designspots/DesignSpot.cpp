/*
 * Registers DesignSpot by name, with its id as scene data.
 */
#include "supergame/designspots/DesignSpot.h"

#include "engine/types/TypeRegistry.h"

ENGINE_REGISTER_TYPES { engine::RegisterComponent<DesignSpot>("DesignSpot").Field("spotID", &DesignSpot::spotID); }

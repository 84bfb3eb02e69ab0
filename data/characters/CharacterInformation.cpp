/*
 * Registers the component's two fields under the names by which scene data can set them.
 */
#include "data/characters/CharacterInformation.h"

#include "engine/types/TypeRegistry.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<CharacterInformation>("CharacterInformation")
        .Field("characterID", &CharacterInformation::characterID)
        .Field("naninovelActorID", &CharacterInformation::naninovelActorID);
}

/*
 * Registers the meta game's tutorial manager under its namespaced text name.
 */
#include "supergame/tutorial/TutorialManager.h"

#include "engine/types/TypeRegistry.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<Rosemere::Managers::TutorialManager>("Rosemere.Managers.TutorialManager");
}

/*
 * Passes a level's exit on to GameSwitchManager and registers the method by name for the UI.
 */
#include "match3/SceneTransition.h"

#include "engine/types/TypeRegistry.h"
#include "engine/ui/Methods.h"
#include "match3/GameSwitchManager.h"

namespace Cobbleton::Core {

// The result is dropped: while another switch is under way the request is refused and nothing
// happens here.
void SceneTransition::PerformTransition() {
    GameSwitchManager::instance().TransitGame(GameSwitchManager::TransitType::TransitFromMatch3ToSupergame);
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<SceneTransition>("Cobbleton.Core.SceneTransition");
    engine::ui::RegisterMethods<SceneTransition>().Method("PerformTransition", &SceneTransition::PerformTransition);
}

}  // namespace Cobbleton::Core

// The built-in layer sprites of pieces and obstacles, "Game/" plus a name
// such as "Cookie2" or "Jelly3".
#pragma once

#include <string>

#include "engine/core/SceneObject.h"

namespace Cobbleton::Game::Common {

// Puts the sprite on the object's sprite renderer. When there is no such
// sprite it logs "Unable to find sprite at Resources/Game/<name>" and the
// renderer keeps its sprite.
bool ShowGameSprite(engine::SceneObject& object, const std::string& name);

}  // namespace Cobbleton::Game::Common

// Where a UI element of the screen overlay lies in the world the main camera
// shows: the board flies goal icons to HUD elements and the tutorial mask
// cuts holes over HUD panels, both in world units.
#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace Cobbleton::Game::UI {

// Bottom-left, top-left, top-right, bottom-right, in world units; all zero
// without a main camera.
std::array<engine::Vector3, 4> UiWorldCorners(const engine::SceneObject& element);
// The centre of the element's rectangle in world units.
engine::Vector3 UiWorldPosition(const engine::SceneObject& element);

}  // namespace Cobbleton::Game::UI

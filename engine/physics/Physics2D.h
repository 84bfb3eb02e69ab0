// Point queries against the 2D colliders. The answer lists every collider that
// contains the point in the order the colliders were last enabled, the oldest
// first: a piece taken from its pool after another at the same place is
// reported after it, so "the last one reported" is the one enabled last.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine::render {
class Camera;
}

namespace engine::physics {

class Collider2D;

class Physics2D {
public:
    static std::vector<Collider2D*> OverlapPointAll(Vector2 world);
    // The first collider of OverlapPointAll, or null.
    static Collider2D* OverlapPoint(Vector2 world);
    // The pointer's ray: the colliders under a screen point (pixels, origin
    // top left) seen through `camera`; none when the camera does not see the
    // collider's layer.
    static std::vector<Collider2D*> OverlapScreenPoint(const render::Camera& camera, Vector2 screen);
};

}  // namespace engine::physics

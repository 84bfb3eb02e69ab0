/*
 * Composes an object's world placement and maps local points through it. Of sums the local
 * rotations up the parent chain; Apply scales, rotates, then translates.
 */
#include "engine/render/WorldTransform.h"

#include <cmath>
#include <numbers>

namespace engine::render {

WorldTransform WorldTransform::Of(const SceneObject& object) {
    WorldTransform t;
    t.position = object.Position();
    t.scale = object.LossyScale();
    for (const SceneObject* o = &object; o; o = o->Parent()) t.rotation += o->GetTransform().localRotation;
    return t;
}

Vector2 WorldTransform::Apply(Vector2 local) const {
    const float radians = rotation * std::numbers::pi_v<float> / 180.0f;
    const float sx = local.x * scale.x, sy = local.y * scale.y;
    // At 90 degrees c is 0 and s is 1, so (1, 0) turns to (0, 1).
    const float c = std::cos(radians), s = std::sin(radians);
    return {position.x + sx * c - sy * s, position.y + sx * s + sy * c};
}

}  // namespace engine::render

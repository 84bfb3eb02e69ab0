// The world placement of a scene object as the 2D drawing code needs it:
// position, the sum of the rotations and the lossy scale, composed as scale,
// rotate, translate.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace engine::render {

struct WorldTransform {
    Vector3 position;
    float rotation = 0;  // degrees counter-clockwise about z
    Vector3 scale = Vector3::One();

    static WorldTransform Of(const SceneObject& object);
    Vector2 Apply(Vector2 local) const;
};

}  // namespace engine::render

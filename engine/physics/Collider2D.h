// 2D colliders: the shapes the pointer finds game objects by. A box or a
// circle in the object's local space (moved by `offset`), placed in the world
// by the object's position, rotation and scale. Only enabled colliders of
// active objects take part. There is no simulation: colliders answer point
// queries (Physics2D) and nothing else.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::physics {

class Collider2D : public Component {
public:
    Vector2 offset;

    void OnEnable() override;
    void OnDisable() override;

    // Whether the world point lies inside the shape (edges included).
    bool OverlapPoint(Vector2 world) const;

protected:
    // The point in the shape's own frame: the object's inverse transform, then
    // the offset taken off. `scale` is the object's lossy scale.
    virtual bool ContainsLocal(Vector2 local, Vector2 scale) const = 0;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};

protected:
    bool ContainsLocal(Vector2 local, Vector2 scale) const override;
};

// The radius scales with the larger of the object's x and y scales, so a
// circle stays round under uneven scale.
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

protected:
    bool ContainsLocal(Vector2 local, Vector2 scale) const override;
};

}  // namespace engine::physics

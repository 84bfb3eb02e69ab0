/*
 * Tests whether world points lie inside box and circle colliders. OverlapPoint undoes the object's
 * position and rotation and takes off the offset, then passes the point with the scale to the
 * shape's ContainsLocal. Enabling and disabling a collider adds it to and removes it from the list
 * that point queries walk.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics/detail/ColliderList.h"
#include "engine/types/TypeRegistry.h"

namespace engine::physics {

namespace {

// Sums the local rotations from the object up to its root: a child at 30 under a parent at 60
// gives 90.
float WorldRotationDegrees(const SceneObject& object) {
    float degrees = 0;
    for (const SceneObject* o = &object; o; o = o->Parent()) degrees += o->GetTransform().localRotation;
    return degrees;
}

}  // namespace

void Collider2D::OnEnable() { detail::ColliderList::Add(this); }
void Collider2D::OnDisable() { detail::ColliderList::Remove(this); }

bool Collider2D::OverlapPoint(Vector2 world) const {
    const SceneObject& object = GetObject();
    const Vector3 origin = object.Position();
    // The minus sign turns the point back by the object's rotation, so the shapes can test along
    // their own axes.
    const double r = -WorldRotationDegrees(object) * std::numbers::pi / 180.0;
    const double dx = world.x - origin.x, dy = world.y - origin.y;
    const Vector3 lossy = object.LossyScale();
    // Unrotated but still scaled: each shape decides how scale applies to it.
    const Vector2 turned{static_cast<float>(dx * std::cos(r) - dy * std::sin(r)),
                         static_cast<float>(dx * std::sin(r) + dy * std::cos(r))};
    const Vector2 scale{lossy.x, lossy.y};
    // The point still carries the scale, so the offset must be scaled to match. With the object at
    // x 10, scale 2 and offset 1, world x 12 gives 2 - 2 = 0, the shape's centre.
    return ContainsLocal({turned.x - offset.x * scale.x, turned.y - offset.y * scale.y}, scale);
}

bool BoxCollider2D::ContainsLocal(Vector2 local, Vector2 scale) const {
    // A mirrored object has a negative scale; without std::abs the half size would be negative and
    // no point would match.
    const float halfW = std::abs(size.x * scale.x) / 2, halfH = std::abs(size.y * scale.y) / 2;
    return std::abs(local.x) <= halfW && std::abs(local.y) <= halfH;
}

bool CircleCollider2D::ContainsLocal(Vector2 local, Vector2 scale) const {
    const float r = radius * std::max(std::abs(scale.x), std::abs(scale.y));
    return local.x * local.x + local.y * local.y <= r * r;
}

ENGINE_REGISTER_TYPES {
    RegisterComponent<Collider2D>("Engine.Physics.Collider2D").Field("offset", &Collider2D::offset);
    RegisterComponent<BoxCollider2D, Collider2D>("Engine.Physics.BoxCollider2D").Field("size", &BoxCollider2D::size);
    RegisterComponent<CircleCollider2D, Collider2D>("Engine.Physics.CircleCollider2D")
        .Field("radius", &CircleCollider2D::radius);
}

}  // namespace engine::physics

/*
 * Keeps the list of enabled colliders and answers point queries by walking it from front to back.
 * The world queries check each collider's active state and then its shape; the screen query
 * converts the point through the camera and filters the world query's hits by layer.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>

#include "engine/physics/Collider2D.h"
#include "engine/physics/detail/ColliderList.h"
#include "engine/render/Camera.h"

namespace engine::physics {

namespace detail {

namespace {
std::vector<Collider2D*>& Items() {
    // Built on first use, so it is ready whenever the first collider is added.
    static std::vector<Collider2D*> items;
    return items;
}
}  // namespace

void ColliderList::Add(Collider2D* collider) {
    auto& items = Items();
    // Adding a listed collider again keeps its place; removing and adding it moves it to the end.
    if (std::find(items.begin(), items.end(), collider) == items.end()) items.push_back(collider);
}

void ColliderList::Remove(Collider2D* collider) { std::erase(Items(), collider); }

// This is the live list, not a copy, so adding or removing colliders while walking it can
// invalidate the iteration.
const std::vector<Collider2D*>& ColliderList::All() { return Items(); }

}  // namespace detail

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 world) {
    std::vector<Collider2D*> out;
    for (Collider2D* c : detail::ColliderList::All())
        if (c->IsActiveAndEnabled() && c->OverlapPoint(world)) out.push_back(c);
    return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 world) {
    for (Collider2D* c : detail::ColliderList::All())
        if (c->IsActiveAndEnabled() && c->OverlapPoint(world)) return c;
    return nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapScreenPoint(const render::Camera& camera, Vector2 screen) {
    const Vector3 world = camera.ScreenToWorldPoint(screen);
    auto hits = OverlapPointAll({world.x, world.y});
    std::erase_if(hits, [&camera](Collider2D* c) { return !camera.Sees(c->GetObject().Layer()); });
    return hits;
}

}  // namespace engine::physics

// The enabled colliders in the order they were enabled. Engine-internal.
#pragma once

#include <vector>

namespace engine::physics {
class Collider2D;
}

namespace engine::physics::detail {

struct ColliderList {
    static void Add(Collider2D* collider);
    static void Remove(Collider2D* collider);
    static const std::vector<Collider2D*>& All();
};

}  // namespace engine::physics::detail

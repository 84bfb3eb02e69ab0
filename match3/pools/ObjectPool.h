// A stack of inactive copies of one template, so that the board never makes
// or destroys objects while pieces fall. Instances are children of the pool's
// object and carry a PooledObject that names their pool; a pool that runs dry
// makes one more and keeps it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Template.h"

namespace Cobbleton::Core {

class ObjectPool;

// Added by the pool to every instance it makes.
class PooledObject : public engine::Component {
public:
    engine::Ref<ObjectPool> pool;
};

// NOTE: the pool's GetObject hands out an instance; the object the pool sits
// on is Component::GetObject().
class ObjectPool : public engine::Component {
public:
    engine::TemplateRef prefab;
    int initialSize = 0;
    // Inactive instances ready for use, the last returned on top.
    std::vector<engine::Ref<engine::SceneObject>> instances;

    void Initialize();
    // Active, and still where it was last left; the caller positions it. Null
    // only when the template cannot be instantiated (logged).
    engine::SceneObject* GetObject();
    void ReturnObject(engine::SceneObject* object);
    // Every active pooled instance under this pool's object goes back to the
    // pool that made it (an effect parented under a piece is not a piece).
    void Reset();
    engine::SceneObject* CreateInstance();
};

}  // namespace Cobbleton::Core

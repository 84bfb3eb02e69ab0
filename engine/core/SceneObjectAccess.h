// Engine-internal operations on scene objects, for the scene loader, template
// instantiation and the frame loop. Game code never includes this header.
// Trees are built detached (no callbacks run while building), attached to a
// scene or a parent, and woken last with AwakeTree.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Scene;

struct SceneObject::Access {
    // An object in no scene and under no parent; it gets no callbacks until
    // it is attached and woken.
    static std::unique_ptr<SceneObject> NewDetached(std::string name);
    // Appends `child` as the last child of `parent`. No callbacks run.
    static SceneObject* AdoptChild(SceneObject& parent, std::unique_ptr<SceneObject> child);
    // Appends `root` to the scene's root objects. No callbacks run.
    static SceneObject* AddRoot(Scene& scene, std::unique_ptr<SceneObject> root);
    // Adds a component without Awake or OnEnable (AwakeTree runs them later).
    static Component* AttachWithoutAwake(SceneObject& object, std::unique_ptr<Component> component);
    // Wakes a freshly attached tree: object by object, depth-first, parent
    // first, each component's Awake then (when enabled) OnEnable, in order.
    // Objects inactive in the hierarchy are left asleep until activated.
    static void AwakeTree(SceneObject& root);
    // Takes a live object out of its parent or scene without callbacks; the
    // caller owns it afterwards (a detached object).
    static std::unique_ptr<SceneObject> ReleaseDetached(SceneObject& object);
    // Every component of the object, live or not, in order.
    static const std::vector<std::unique_ptr<Component>>& Components(const SceneObject& object);
    // The objects of `scene` depth-first, parent before children; every
    // object (live ones only) when `inactive` is Include, otherwise only those
    // active in the hierarchy.
    static void CollectObjects(const Scene& scene, Inactive inactive, std::vector<SceneObject*>& out);

    // Frees everything destroyed so far (the end of the frame).
    static void FreePending();
    static std::size_t PendingCount();
};

}  // namespace engine

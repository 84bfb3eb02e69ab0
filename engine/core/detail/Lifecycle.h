// The walks that deliver lifecycle callbacks when objects wake, change their
// active state or die, and the list of destroyed objects waiting to be freed
// at the end of the frame. Shared by SceneObject, Component, the scene side
// and the frame loop; not part of the engine's public face.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {

struct ObjectLife {
    static void Kill(Object& o) { o.MarkDead(); }
};

struct Lifecycle {
    // Awake/OnEnable for every component of the objects below `root` (root
    // included) that are active in the hierarchy, object by object.
    static void Activate(SceneObject& root);
    // OnDisable for every component owed one below `root` (root included),
    // which has just gone inactive in the hierarchy; their frame-driven tasks stop.
    static void Deactivate(SceneObject& root);

    static void Wake(Component& c);
    static void DeliverEnable(Component& c);
    static void DeliverDisable(Component& c);

    // Destroy of a tree: everything reads as dead first, then OnDisable runs
    // over the tree (each object's components, then its children), then
    // OnDestroy in the same order.
    static void TearDown(SceneObject& root);
    static void TearDown(Component& c);

    // Takes the component out of its object's list (null if not there).
    static std::unique_ptr<Component> TakeComponent(Component& c);

    // Memory of destroyed objects, kept until the end of the frame.
    static void DeferFree(std::unique_ptr<Object> dead);
    static void FreePending();
    static std::size_t PendingCount();

    // True when the object belongs to a scene (not a template or detached).
    static bool InScene(const SceneObject& o) { return o.GetScene() != nullptr; }

    // The frame a component made now is stamped with (Start waits for a later frame).
    static long long CurrentFrame();

private:
    static void CollectTree(SceneObject& root, std::vector<SceneObject*>& out);
};

}  // namespace engine

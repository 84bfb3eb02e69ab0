#include "engine/core/detail/Lifecycle.h"

#include <algorithm>

#include "engine/core/ComponentAccess.h"
#include "engine/core/SceneObjectAccess.h"
#include "engine/core/detail/PhaseLists.h"
#include "engine/loop/RepeatingCalls.h"
#include "engine/loop/detail/FrameState.h"
#include "engine/tasks/Coroutine.h"

namespace engine {

namespace {

// Leaked on purpose: components freed during static destruction still find it.
std::vector<std::unique_ptr<Object>>& Pending() {
    static auto* pending = new std::vector<std::unique_ptr<Object>>();
    return *pending;
}

// The objects of a newly (de)activated subtree: `root` and every descendant
// whose own switch is on, parent before children.
void CollectSwitchedOn(SceneObject& o, bool isRoot, std::vector<SceneObject*>& out) {
    if (!o.IsAlive() || (!isRoot && !o.ActiveSelf())) return;
    out.push_back(&o);
    for (auto* child : o.Children()) CollectSwitchedOn(*child, false, out);
}

}  // namespace

long long Lifecycle::CurrentFrame() { return detail::Frame().frameCount; }

void Lifecycle::Wake(Component& c) {
    if (!c._awoken) {
        c._awoken = true;
        Component::Access::Call(c, "Awake", &Component::Awake);
    }
    if (c.IsAlive() && c._enabled && c._object->ActiveInHierarchy()) DeliverEnable(c);
}

void Lifecycle::DeliverEnable(Component& c) {
    if (c._enableDelivered) return;
    c._enableDelivered = true;
    Component::Access::Call(c, "OnEnable", &Component::OnEnable);
    // After the callback, which may have switched it off again.
    PhaseLists::Join(c);
}

void Lifecycle::DeliverDisable(Component& c) {
    if (!c._enableDelivered) return;
    c._enableDelivered = false;
    PhaseLists::Leave(c);
    Component::Access::Call(c, "OnDisable", &Component::OnDisable);
}

void Lifecycle::CollectTree(SceneObject& root, std::vector<SceneObject*>& out) {
    out.push_back(&root);
    for (const auto& child : root._children) CollectTree(*child, out);
}

void Lifecycle::Activate(SceneObject& root) {
    std::vector<SceneObject*> objects;
    CollectSwitchedOn(root, true, objects);
    for (auto* o : objects) {
        for (auto* c : o->LiveComponents()) {
            // A callback may have switched this object (or its parent) off again.
            if (!o->ActiveInHierarchy()) break;
            if (c->IsAlive()) Wake(*c);
        }
    }
}

void Lifecycle::Deactivate(SceneObject& root) {
    std::vector<SceneObject*> objects;
    CollectSwitchedOn(root, true, objects);
    for (auto* o : objects) {
        for (auto* c : o->LiveComponents()) {
            if (o->ActiveInHierarchy()) break;  // switched back on by a callback
            DeliverDisable(*c);
            CoroutineScheduler::StopAllOf(c);
        }
    }
}

void Lifecycle::TearDown(SceneObject& root) {
    std::vector<SceneObject*> objects;
    CollectTree(root, objects);
    std::vector<Component*> components;
    for (auto* o : objects) {
        if (!o->IsAlive()) continue;
        ObjectLife::Kill(*o);
        for (const auto& c : o->_components) {
            if (!c->IsAlive()) continue;
            ObjectLife::Kill(*c);
            PhaseLists::Leave(*c);
            components.push_back(c.get());
        }
    }
    for (auto* c : components) {
        CoroutineScheduler::StopAllOf(c);
        RepeatingCalls::CancelAllOf(c);
    }
    for (auto* c : components) DeliverDisable(*c);
    for (auto* c : components)
        if (c->_awoken) Component::Access::Call(*c, "OnDestroy", &Component::OnDestroy);
}

void Lifecycle::TearDown(Component& c) {
    ObjectLife::Kill(c);
    PhaseLists::Leave(c);
    CoroutineScheduler::StopAllOf(&c);
    RepeatingCalls::CancelAllOf(&c);
    DeliverDisable(c);
    if (c._awoken) Component::Access::Call(c, "OnDestroy", &Component::OnDestroy);
}

std::unique_ptr<Component> Lifecycle::TakeComponent(Component& c) {
    auto& list = c._object->_components;
    auto it = std::find_if(list.begin(), list.end(), [&c](const auto& p) { return p.get() == &c; });
    if (it == list.end()) return nullptr;
    auto owned = std::move(*it);
    list.erase(it);
    return owned;
}

void Lifecycle::DeferFree(std::unique_ptr<Object> dead) { Pending().push_back(std::move(dead)); }

void Lifecycle::FreePending() {
    // Both lists keep their storage: freeing a big one would make the
    // allocator merge every small block freed just before it, which costs
    // more than the teardown itself once a scene holds thousands of objects.
    // Leaked on purpose, as Pending() is.
    static auto* freeing = new std::vector<std::unique_ptr<Object>>();
    static bool running = false;
    if (running) return;  // a destructor asked: the loop below frees what it adds
    running = true;
    // Destructors may destroy more; keep going until nothing is left.
    while (!Pending().empty()) {
        std::swap(*freeing, Pending());
        freeing->clear();
    }
    running = false;
}

std::size_t Lifecycle::PendingCount() { return Pending().size(); }

}  // namespace engine

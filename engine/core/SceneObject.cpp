/*
 * Keeps a tree of owned objects and their components consistent while objects are created, moved,
 * switched on or off and destroyed. A move to another parent or scene goes through
 * ReleaseDetached, then AdoptChild or AddRoot, which keep the owning list, _parent and _scene in
 * step without running callbacks; Lifecycle delivers those afterwards. A child holds no scene
 * pointer of its own and finds its scene by climbing to the root. World values are not cached
 * either: they are worked out on request by walking up the parents. A destroyed object is
 * unlinked, then torn down, and its memory waits in Lifecycle's pending list.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Component.h"
#include "engine/core/SceneObjectAccess.h"
#include "engine/core/detail/Lifecycle.h"
#include "engine/core/detail/PhaseLists.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

Vector3 Rotate(Vector3 p, float degrees) {
    if (degrees == 0) return p;
    const double r = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    return {static_cast<float>(p.x * c - p.y * s), static_cast<float>(p.x * s + p.y * c), p.z};
}

Vector3 Scale(Vector3 p, Vector3 s) { return {p.x * s.x, p.y * s.y, p.z * s.z}; }

// A zero scale has no inverse, so that axis collapses to 0 instead of spreading infinity or NaN
// through the transforms.
float SafeDivide(float a, float b) { return b == 0 ? 0 : a / b; }

Vector3 Unscale(Vector3 p, Vector3 s) { return {SafeDivide(p.x, s.x), SafeDivide(p.y, s.y), SafeDivide(p.z, s.z)}; }

// A point in `o`'s local space, in world space.
Vector3 LocalToWorld(const SceneObject* o, Vector3 p) {
    // Each step lifts the point one level, from an object's space into its parent's. With a parent
    // at (10, 0), turned 90 degrees and scaled by 2, the point (1, 0) in its space scales to (2,
    // 0), turns to (0, 2) and ends at (10, 2).
    for (; o; o = o->Parent()) {
        const Transform& t = o->GetTransform();
        p = Rotate(Scale(p, t.localScale), t.localRotation) + t.localPosition;
    }
    return p;
}

// Recurses to the root first, because the outermost transform has to be undone before the inner
// ones. Each level reverses LocalToWorld: subtract the position, turn back, then divide by the
// scale.
Vector3 WorldToLocal(const SceneObject* o, Vector3 p) {
    if (!o) return p;
    p = WorldToLocal(o->Parent(), p);
    const Transform& t = o->GetTransform();
    return Unscale(Rotate(p - t.localPosition, -t.localRotation), t.localScale);
}

float WorldRotation(const SceneObject* o) {
    float degrees = 0;
    for (; o; o = o->Parent()) degrees += o->GetTransform().localRotation;
    return degrees;
}

// Looked for from both ends at once, so that taking objects off in list
// order or in reverse (a scene torn down, a list cleared) costs one step
// each; the roots' deque then also erases at either end in one step.
template <class List>
std::unique_ptr<SceneObject> TakeFrom(List& list, const SceneObject* o) {
    if (list.empty()) return nullptr;
    auto front = list.begin();
    auto back = list.end() - 1;
    auto found = list.end();
    for (;;) {
        if (front->get() == o) {
            found = front;
            break;
        }
        if (back->get() == o) {
            found = back;
            break;
        }
        // The two ends have met or are neighbours, so every entry has been compared. Five entries
        // are checked as 0 and 4, 1 and 3, then 2 twice; stepping on would make the iterators
        // cross.
        if (back - front <= 1) break;
        ++front;
        --back;
    }
    if (found == list.end()) return nullptr;
    // The pointer is moved out before the erase; erasing a slot that still owned the object would
    // delete it.
    auto owned = std::move(*found);
    list.erase(found);
    return owned;
}

// The position of `self` counting live entries alone, to match Child(): in a list of a dead entry,
// A and B, B has index 1. An object that is not in the list gives 0.
template <class List>
int LiveIndexIn(const List& list, const SceneObject* self) {
    int index = 0;
    for (const auto& o : list) {
        if (o.get() == self) return index;
        if (o->IsAlive()) ++index;
    }
    return 0;
}

// The index applies to the list with the object already taken out, which makes it the final
// position: A moved to 2 in A, B, C, D gives B, C, A, D. Out-of-range values are clamped to the
// first or last place.
template <class List>
void MoveWithin(List& list, SceneObject* self, int index) {
    auto owned = TakeFrom(list, self);
    if (!owned) return;
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(owned));
}

}  // namespace

SceneObject::SceneObject(std::string name) : _name(std::move(name)) {}

// Children go before components so that nothing below still points at a
// component that is already gone.
SceneObject::~SceneObject() {
    _children.clear();
    _components.clear();
}

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    // The constructor is private, so std::make_unique cannot be used here.
    auto object = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
    if (parent) {
        if (!parent->IsAlive()) {
            Log::Error("Cannot create {0} under the destroyed object {1}.", object->_name, parent->_name);
            return nullptr;
        }
        return Access::AdoptChild(*parent, std::move(object));
    }
    return Access::AddRoot(SceneManager::ActiveScene(), std::move(object));
}

std::unique_ptr<SceneObject> SceneObject::CreateTemplateRoot(std::string name) {
    return std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
}

std::string SceneObject::ToString() const { return _name + " (SceneObject)"; }

bool SceneObject::ActiveInHierarchy() const {
    if (!IsAlive()) return false;
    for (const SceneObject* o = this; o; o = o->_parent)
        if (!o->_activeSelf) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active || !IsAlive()) return;
    // Compared before and after, because the own switch may change nothing in effect: under an
    // inactive parent both values are false and no callbacks are due.
    const bool before = ActiveInHierarchy();
    _activeSelf = active;
    const bool after = ActiveInHierarchy();
    if (before == after || !Lifecycle::InScene(*this)) return;
    if (after)
        Lifecycle::Activate(*this);
    else
        Lifecycle::Deactivate(*this);
}

Vector3 SceneObject::Position() const { return LocalToWorld(this, {}); }

// The local position is expressed in the parent's space, so the conversion starts at the parent
// and leaves out this object's own rotation and scale.
void SceneObject::SetPosition(Vector3 world) { _transform.localPosition = WorldToLocal(_parent, world); }

Vector3 SceneObject::LossyScale() const {
    Vector3 s = Vector3::One();
    for (const SceneObject* o = this; o; o = o->_parent) s = Scale(s, o->_transform.localScale);
    return s;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
    if (!IsAlive()) return;
    if (parent == _parent) return;
    if (parent && !parent->IsAlive()) {
        Log::Error("Cannot move {0} under the destroyed object {1}.", _name, parent->_name);
        return;
    }
    // Starts at the new parent itself, so this also refuses an object as its own parent. A cycle
    // would make the walks up the parents endless.
    for (const SceneObject* p = parent; p; p = p->_parent) {
        if (p == this) {
            Log::Error("Cannot move {0} under its own descendant {1}.", _name, parent->_name);
            return;
        }
    }
    Scene* scene = GetScene();
    Scene* target = parent ? parent->GetScene() : scene;
    // Both ends must be in scenes or both outside one. A template part cannot be given a null
    // parent, since there is no scene to take it as a root.
    if ((scene == nullptr) != (target == nullptr) || (!parent && !scene)) {
        Log::Error("Cannot move {0} between a template and a scene.", _name);
        return;
    }

    // Read while the old parents are still linked; after the release these walks would stop at
    // this object.
    const Vector3 worldPosition = Position();
    const float worldRotation = WorldRotation(this);
    const Vector3 lossy = LossyScale();
    const bool wasActive = ActiveInHierarchy();

    auto self = Access::ReleaseDetached(*this);
    if (!self) return;  // no owner: a template root, already refused above
    if (parent)
        Access::AdoptChild(*parent, std::move(self));
    else
        Access::AddRoot(*target, std::move(self));

    if (keepWorldPosition) {
        // The new parent's share is taken out of the world values: a world rotation of 90 under a
        // parent turned by 30 leaves 60 locally.
        _transform.localRotation = worldRotation - WorldRotation(_parent);
        _transform.localScale = _parent ? Unscale(lossy, _parent->LossyScale()) : lossy;
        SetPosition(worldPosition);
    }

    // Callbacks wait until the links and the transform are settled, so they see the object in its
    // new place.
    const bool isActive = ActiveInHierarchy();
    if (wasActive == isActive) return;
    if (isActive)
        Lifecycle::Activate(*this);
    else
        Lifecycle::Deactivate(*this);
}

std::size_t SceneObject::ChildCount() const {
    return static_cast<std::size_t>(
        std::count_if(_children.begin(), _children.end(), [](const auto& c) { return c->IsAlive(); }));
}

// The index counts live children alone, as ChildCount does; one past the end gives null.
SceneObject* SceneObject::Child(std::size_t index) const {
    for (const auto& c : _children) {
        if (!c->IsAlive()) continue;
        if (index == 0) return c.get();
        --index;
    }
    return nullptr;
}

// Returns a copy, so a caller can run callbacks that add, move or destroy children without
// invalidating its own loop.
std::vector<SceneObject*> SceneObject::Children() const {
    std::vector<SceneObject*> out;
    out.reserve(_children.size());
    for (const auto& c : _children)
        if (c->IsAlive()) out.push_back(c.get());
    return out;
}

int SceneObject::SiblingIndex() const {
    if (_parent) return LiveIndexIn(_parent->_children, this);
    if (_scene) return LiveIndexIn(_scene->_roots, this);
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    if (!IsAlive()) return;
    if (_parent)
        MoveWithin(_parent->_children, this, index);
    else if (_scene)
        MoveWithin(_scene->_roots, this, index);
}

// Follows one name per level and takes the first live match, without going back to try a later
// sibling of the same name. "a/b" looks for "a" here, then "b" below it; a trailing slash, as in
// "a/", still gives "a".
SceneObject* SceneObject::FindChild(std::string_view path) const {
    if (path.empty()) return nullptr;
    const SceneObject* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const SceneObject* next = nullptr;
        for (const auto& c : current->_children) {
            if (c->IsAlive() && c->_name == segment) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<SceneObject*>(current);
}

Scene* SceneObject::GetScene() const {
    const SceneObject* root = this;
    while (root->_parent) root = root->_parent;
    return root->_scene;
}

void SceneObject::KeepAcrossSceneLoads() {
    if (!IsAlive()) return;
    if (_parent || !_scene) {
        Log::Warning("KeepAcrossSceneLoads only works for root objects of a scene: {0}", _name);
        return;
    }
    Scene& kept = SceneManager::KeptScene();
    if (_scene == &kept) return;
    auto self = Access::ReleaseDetached(*this);
    Access::AddRoot(kept, std::move(self));
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    if (!IsAlive()) {
        Log::Error("Cannot add a component to the destroyed object {0}.", _name);
        return nullptr;
    }
    Component* c = Access::AttachWithoutAwake(*this, std::move(component));
    // In a template or under an inactive parent the component stays asleep, and a later
    // Lifecycle::Activate runs its Awake.
    if (Lifecycle::InScene(*this) && ActiveInHierarchy()) Lifecycle::Wake(*c);
    return c;
}

// Defined here because the header's GetComponent template has just a forward declaration of
// Component to work with. The pointer must not be null.
bool SceneObject::IsLiveComponent(const Component* component) { return component->IsAlive(); }

// A snapshot for walks that run callbacks. An entry can die during such a walk, so Lifecycle
// checks IsAlive again before waking one.
std::vector<Component*> SceneObject::LiveComponents() const {
    std::vector<Component*> out;
    out.reserve(_components.size());
    for (const auto& c : _components)
        if (c->IsAlive()) out.push_back(c.get());
    return out;
}

// --- Destroy ---------------------------------------------------------------

void Destroy(SceneObject* target) {
    if (!target || !target->IsAlive()) return;
    // Detach first, so that the callbacks below already see the parent's
    // list without it; an owner-less template root stays with its owner.
    auto owned = SceneObject::Access::ReleaseDetached(*target);
    // `owned` keeps the object in memory while its callbacks run. They find it with no parent and
    // no scene.
    Lifecycle::TearDown(*target);
    if (owned) Lifecycle::DeferFree(std::move(owned));
}

void Destroy(Object* target) {
    if (!target) return;
    if (auto* object = dynamic_cast<SceneObject*>(target)) return Destroy(object);
    auto* component = dynamic_cast<Component*>(target);
    if (!component || !component->IsAlive()) return;
    // Unlike an object, a component stays in its owner's list during its callbacks, already marked
    // dead so that lookups skip it. It is taken out afterwards.
    Lifecycle::TearDown(*component);
    if (auto owned = Lifecycle::TakeComponent(*component)) Lifecycle::DeferFree(std::move(owned));
}

// --- Access ----------------------------------------------------------------

std::unique_ptr<SceneObject> SceneObject::Access::NewDetached(std::string name) {
    return std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
}

SceneObject* SceneObject::Access::AdoptChild(SceneObject& parent, std::unique_ptr<SceneObject> child) {
    if (!child) return nullptr;
    child->_parent = &parent;
    // A child's scene is cleared because GetScene reads the root's; a value left here would go
    // stale when the root changes scene.
    child->_scene = nullptr;
    parent._children.push_back(std::move(child));
    return parent._children.back().get();
}

SceneObject* SceneObject::Access::AddRoot(Scene& scene, std::unique_ptr<SceneObject> root) {
    if (!root) return nullptr;
    root->_parent = nullptr;
    root->_scene = &scene;
    scene._roots.push_back(std::move(root));
    return scene._roots.back().get();
}

Component* SceneObject::Access::AttachWithoutAwake(SceneObject& object, std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    component->_object = &object;
    component->_createdFrame = Lifecycle::CurrentFrame();
    component->_slots.noWork = PhaseLists::KnownNoWork(*component);
    object._components.push_back(std::move(component));
    return object._components.back().get();
}

// The tree must already be attached, so that the flags of the parents above it count. If it is
// inactive there, nothing wakes now.
void SceneObject::Access::AwakeTree(SceneObject& root) {
    if (!root.ActiveInHierarchy()) return;
    Lifecycle::Activate(root);
}

std::unique_ptr<SceneObject> SceneObject::Access::ReleaseDetached(SceneObject& object) {
    std::unique_ptr<SceneObject> owned;
    if (object._parent)
        owned = TakeFrom(object._parent->_children, &object);
    else if (object._scene)
        owned = TakeFrom(object._scene->_roots, &object);
    // The links are cleared once ownership has really been taken. A template root is in no list,
    // so it gives null and stays unchanged.
    if (!owned) return nullptr;
    object._parent = nullptr;
    object._scene = nullptr;
    return owned;
}

const std::vector<std::unique_ptr<Component>>& SceneObject::Access::Components(const SceneObject& object) {
    return object._components;
}

namespace {
void CollectBelow(SceneObject& o, Inactive inactive, std::vector<SceneObject*>& out) {
    if (!o.IsAlive()) return;
    // The own switch is enough here, because the walk has already stopped at any inactive parent.
    if (inactive == Inactive::Exclude && !o.ActiveSelf()) return;
    out.push_back(&o);
    for (const auto& c : o.Children()) CollectBelow(*c, inactive, out);
}

}  // namespace

void SceneObject::Access::CollectObjects(const Scene& scene, Inactive inactive, std::vector<SceneObject*>& out) {
    for (const auto& root : scene._roots) CollectBelow(*root, inactive, out);
}

void SceneObject::Access::FreePending() { Lifecycle::FreePending(); }
std::size_t SceneObject::Access::PendingCount() { return Lifecycle::PendingCount(); }

}  // namespace engine

// A named node of a scene or of a template: transform, active flag, parent and
// ordered children, and the components that give it behaviour. The scene owns
// root objects, an object owns its children and components. An object that
// belongs to no scene is a template (or part of one).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class Scene;

// Position, rotation (degrees about z; the game is 2D) and scale, local to the
// parent. World values compose through the parents: scale, rotate, translate.
struct Transform {
    Vector3 localPosition;
    Vector3 localScale = Vector3::One();
    float localRotation = 0;
};

enum class Inactive { Exclude, Include };

class SceneObject final : public Object {
public:
    ~SceneObject() override;

    // Makes an object in the active scene (as a root, or under `parent`, which
    // decides the scene). Components added to it are created at once.
    static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
    // Makes a root object that belongs to no scene: the root of a template
    // built in code (tests, generated content).
    static std::unique_ptr<SceneObject> CreateTemplateRoot(std::string name);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    std::string ToString() const override;  // "Name (SceneObject)"

    // Active flags: ActiveSelf is this object's own switch; ActiveInHierarchy
    // is false when it or any parent is off. Changing it runs OnEnable or
    // OnDisable on the affected enabled components, depth-first.
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    // A designer's label ("Tile"); "Untagged" until set.
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Vector3 Position() const;  // world position
    void SetPosition(Vector3 world);
    Vector3 LossyScale() const;

    // Hierarchy. SetParent(nullptr) makes the object a root of its scene.
    SceneObject* Parent() const { return _parent; }
    void SetParent(SceneObject* parent, bool keepWorldPosition = false);
    std::size_t ChildCount() const;
    SceneObject* Child(std::size_t index) const;
    std::vector<SceneObject*> Children() const;  // live children in order
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // A child found by name, or a path "a/b/c" below this object; null if absent.
    SceneObject* FindChild(std::string_view path) const;

    Scene* GetScene() const;  // null for template objects
    bool IsTemplate() const { return GetScene() == nullptr; }
    // Moves a root object to the scene that survives scene loads and unloads.
    void KeepAcrossSceneLoads();

    // Components. Add creates the component and calls its Awake at once, then
    // OnEnable if the object is active in the hierarchy.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        // Null when the object is already destroyed (the component is dropped).
        return static_cast<T*>(AttachComponent(std::move(component)));
    }
    Component* AttachComponent(std::unique_ptr<Component> component);

    // Lookups skip destroyed components and honour inheritance and interfaces.
    template <class T>
    T* GetComponent() const {
        // Walks the list in place rather than a live copy of it: the board's
        // scans look pieces up cell by cell, and a copy would allocate each time.
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && IsLiveComponent(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto* c : LiveComponents())
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    // Depth-first, this object first; inactive objects are skipped unless asked.
    template <class T>
    T* GetComponentInChildren(Inactive inactive = Inactive::Exclude) const {
        T* found = nullptr;
        WalkDepthFirst(inactive, [&](const SceneObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(Inactive inactive = Inactive::Exclude) const {
        std::vector<T*> out;
        WalkDepthFirst(inactive, [&](const SceneObject& o) {
            for (auto* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->_parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    std::vector<Component*> LiveComponents() const;
    static bool IsLiveComponent(const Component* component);

    // Internal to the engine (scene, loop, instantiation).
    struct Access;

private:
    friend struct Access;
    friend struct Lifecycle;
    friend class Scene;
    explicit SceneObject(std::string name);
    // Visits this object and its descendants; `visit` returns false to stop.
    template <class F>
    bool WalkDepthFirst(Inactive inactive, F&& visit) const {
        if (inactive == Inactive::Exclude && !ActiveInHierarchy()) return true;
        if (!visit(*this)) return false;
        for (auto* child : Children())
            if (!child->WalkDepthFirst(inactive, visit)) return false;
        return true;
    }

    std::string _name;
    bool _activeSelf = true;
    int _layer = 0;
    std::string _tag = "Untagged";
    Transform _transform;
    SceneObject* _parent = nullptr;
    Scene* _scene = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

// Destroys an object (with its children) or a component. It reads as dead at
// once (Refs go null, lookups skip it, OnDisable and OnDestroy run now); the
// memory is freed at the end of the frame, so a callback may destroy its own
// object and return safely.
void Destroy(Object* target);
void Destroy(SceneObject* target);

}  // namespace engine

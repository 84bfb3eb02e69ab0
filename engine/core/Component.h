// Behaviour attached to a scene object. The engine calls the virtual hooks in
// the order a game engine does: Awake inside AddComponent/instantiate, then
// OnEnable; Start before the component's first Update, on the next frame;
// Update, FixedUpdate and LateUpdate while enabled and active; OnDisable and
// OnDestroy when destroyed; OnApplicationPause and OnApplicationQuit for the
// application's notifications. An exception escaping any hook is logged as an
// error naming the object and component, and the frame goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Coroutine;
class CoroutineHandle;
struct TypeInfo;

using RepeatingCallId = std::uint64_t;

class Component : public Object {
public:
    ~Component() override;

    SceneObject& GetObject() const { return *_object; }
    const std::string& Name() const { return _object->Name(); }
    // "ObjectName (Full.Type.Name)"; unregistered types use their C++ name.
    std::string ToString() const override;
    // The registered type of this component, or null for unregistered types.
    const TypeInfo* Type() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Frame-driven tasks owned by this component: advanced once per frame while
    // the component lives, stopped when it is destroyed. The first segment runs
    // inside StartCoroutine.
    CoroutineHandle StartCoroutine(Coroutine routine);
    void StopCoroutine(const CoroutineHandle& handle);
    void StopAllCoroutines();

    // Repeating timed calls on scaled game time: first after `firstDelay`
    // seconds, then every `interval` seconds; none while the application is
    // paused; cancelled with the component.
    RepeatingCallId InvokeRepeating(std::function<void()> call, double firstDelay, double interval);
    void CancelInvoke(RepeatingCallId id);
    void CancelAllInvokes();

    // Hooks. Public so the engine and tests can call them; game code never does.
    // The three per-frame hooks tell the frame loop that a type has nothing to
    // do in that phase, so an override never calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    struct Access;  // engine-internal

protected:
    Component() = default;

private:
    friend struct Access;
    friend struct Lifecycle;
    friend class SceneObject;
    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _started = false;
    bool _awoken = false;
    // OnEnable was delivered and OnDisable has not been since: decides whether
    // a deactivation or a destroy owes this component an OnDisable.
    bool _enableDelivered = false;
    // The frame during which the component was added; Start waits for a later one.
    long long _createdFrame = 0;
    // Its places on the frame loop's lists (detail/PhaseLists.h).
    struct Slots {
        int phase[3] = {-1, -1, -1};
        int start = -1;
        std::uint8_t noWork = 0;  // phases its type has been seen to skip
    };
    Slots _slots;
};

}  // namespace engine

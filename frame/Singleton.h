// One registered instance of a scene component type T, reachable from
// anywhere. Instances are made here (CreateInstance, or lazily by Instance,
// which is logged as a mistake) or placed by a scene and registered with
// SetInstance. A destroyed instance counts as absent: the registration is a
// Ref, so the engine's null test applies. T need not derive from this class
// to use the statics (the analytics API only registers itself).
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"

namespace Halvorn::Util {

template <class T>
class Singleton : public engine::Component {
public:
    // The registered instance; makes one (and logs that it should not have
    // had to) when none exists.
    static T* Instance();
    static bool DoesInstanceExist() { return Current() != nullptr; }
    static T* CreateInstance();
    // Registers an instance the scene made; null clears the registration.
    static void SetInstance(T* instance);
    // Destroys the instance, but only one this class made.
    static void DestroyInstance();

    static bool AllowLazyInitialization() { return Shared().allowLazyInitialization.load(); }
    static void SetAllowLazyInitialization(bool allow) { Shared().allowLazyInitialization.store(allow); }

    // True when Instance made this object lazily.
    bool AutoInitialized() const { return _autoInitialized; }

protected:
    Singleton() = default;
    // Runs once, outside the lock, right after Instance made this object lazily.
    virtual void AutoInitialize() {}

private:
    static constexpr bool kDerives = std::is_base_of_v<Singleton<T>, T>;

    // A registration never changes once published, so the lock-free first test
    // of Instance reads it safely. Replaced ones are kept until exit: there are
    // only a handful per run, and freeing one could pull it from under a reader.
    struct Registration {
        engine::Ref<T> instance;
    };
    struct State {
        std::recursive_mutex instanceLock;
        std::atomic<const Registration*> current{nullptr};
        std::vector<std::unique_ptr<Registration>> retired;  // guarded by instanceLock
        bool createdInternally = false;                      // guarded by instanceLock
        std::atomic<bool> allowLazyInitialization{false};
    };

    // Made the first time anything asks for this T.
    static State& Shared() {
        static State state;
        return state;
    }
    static T* Current() {
        const Registration* registration = Shared().current.load(std::memory_order_acquire);
        return registration ? registration->instance.Get() : nullptr;
    }
    static void Register(T* instance);
    static T* CreateSingleton();
    static std::string TypeName();

    bool _autoInitialized = false;
};

template <class T>
std::string Singleton<T>::TypeName() {
    if (const auto* info = engine::TypeRegistry::Of<T>()) return info->fullName;
    return typeid(T).name();
}

template <class T>
void Singleton<T>::Register(T* instance) {
    State& state = Shared();
    std::lock_guard lock(state.instanceLock);
    state.retired.push_back(std::make_unique<Registration>(Registration{engine::Ref<T>(instance)}));
    state.current.store(state.retired.back().get(), std::memory_order_release);
}

template <class T>
T* Singleton<T>::CreateSingleton() {
    engine::SceneObject* object = engine::SceneObject::Create(TypeName());
    T* component = object->AddComponent<T>();
    object->KeepAcrossSceneLoads();
    return component;
}

template <class T>
T* Singleton<T>::Instance() {
    if (T* existing = Current()) return existing;

    State& state = Shared();
    T* made = nullptr;
    T* result = nullptr;
    {
        std::lock_guard lock(state.instanceLock);
        // Another caller may have made it between the first test and the lock.
        if (Current() == nullptr) {
            if (!AllowLazyInitialization())
                engine::Log::Error("Auto initialization of singleton {0} not allowed.", TypeName());
            // NOTE: the flag is raised after CreateSingleton, whose wake may
            // register the new object itself through SetInstance; a flag left
            // by an earlier, destroyed instance must not make that an error.
            state.createdInternally = false;
            made = CreateSingleton();
            state.createdInternally = true;
            Register(made);
            if constexpr (kDerives) static_cast<Singleton<T>*>(made)->_autoInitialized = true;
        }
        result = Current();
    }
    if constexpr (kDerives) {
        if (made) static_cast<Singleton<T>*>(made)->AutoInitialize();
    }
    return result;
}

template <class T>
T* Singleton<T>::CreateInstance() {
    State& state = Shared();
    std::lock_guard lock(state.instanceLock);
    if (Current() != nullptr) {
        engine::Log::Error("Calling CreateInstance for {0} when instance already created.", TypeName());
        return Current();
    }
    state.createdInternally = false;  // see Instance
    T* made = CreateSingleton();
    state.createdInternally = true;
    Register(made);
    return Current();
}

template <class T>
void Singleton<T>::SetInstance(T* instance) {
    State& state = Shared();
    std::lock_guard lock(state.instanceLock);
    T* current = Current();
    if (state.createdInternally && current != instance) {
        engine::Log::Error("Setting Instance for {0} when instance created internally.", TypeName());
        DestroyInstance();  // takes the same lock again on this thread
    }
    // An instance registered from outside is never ours to destroy, even when
    // the one we made was destroyed by the engine and left the flag behind.
    state.createdInternally = state.createdInternally && instance != nullptr && instance == Current();
    Register(instance);
}

template <class T>
void Singleton<T>::DestroyInstance() {
    State& state = Shared();
    std::lock_guard lock(state.instanceLock);
    T* current = Current();
    if (current == nullptr) return;
    if (!state.createdInternally) {
        engine::Log::Error(
            "Shared instance not created with CreateInstance() method, use SetInstance to null to clear reference.");
        return;
    }
    engine::Destroy(&current->GetObject());
    Register(nullptr);
    state.createdInternally = false;
}

}  // namespace Halvorn::Util

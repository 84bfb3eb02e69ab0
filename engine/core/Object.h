// The root of everything the engine can destroy: scene objects and their
// components. Each object shares a small life token with the Ref handles that
// point at it, so a Ref reads as null the moment its target is destroyed, even
// before the memory is freed at the end of the frame.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

struct LifeToken {
    std::atomic<bool> alive{true};
};

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsAlive() const { return _life->alive.load(std::memory_order_acquire); }
    const std::shared_ptr<LifeToken>& Life() const { return _life; }

    // The engine's default text form: the object's name followed by its type
    // in brackets, "Boot (Halvorn.Util.LifeCycleManager)".
    virtual std::string ToString() const = 0;

protected:
    friend struct ObjectLife;
    Object() : _life(std::make_shared<LifeToken>()) {}
    void MarkDead() { _life->alive.store(false, std::memory_order_release); }

private:
    std::shared_ptr<LifeToken> _life;
};

// A weak handle. Null when empty or when the target has been destroyed; this
// is the engine's null test, so `if (ref)` is the right check for a
// destroyed-but-not-yet-freed object.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _ptr(target) {
        if (target) _life = LifeOf(target);
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _ptr(other.Raw()), _life(other.LifeTokenPtr()) {}
    // An interface of `owner`, without looking up the object behind it again.
    Ref(T* target, const Object& owner) : _ptr(target) {
        if (target) _life = owner.Life();
    }

    T* Get() const { return (_life && _life->alive.load(std::memory_order_acquire)) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // True when the handle was set to a target, alive or not; Unity-style
    // "missing" references show up as Empty() false with a null Get().
    bool Empty() const { return _ptr == nullptr; }

    T* Raw() const { return _ptr; }
    const std::shared_ptr<LifeToken>& LifeTokenPtr() const { return _life; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    template <class U>
    static std::shared_ptr<LifeToken> LifeOf(U* target) {
        if constexpr (std::is_base_of_v<Object, U>) {
            return target->Life();
        } else {
            // Interfaces: the implementing object must also be an Object.
            auto* object = dynamic_cast<Object*>(target);
            return object ? object->Life() : std::make_shared<LifeToken>();
        }
    }

    T* _ptr = nullptr;
    std::shared_ptr<LifeToken> _life;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& r) const noexcept { return std::hash<T*>()(r.Raw()); }
};

// Repeating timed calls on components (Component::InvokeRepeating): due times
// on scaled game time, fired once per frame at most, none while the
// application is paused, cancelled with their component. Engine-internal;
// the frame loop advances it after the frame-driven tasks.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class Component;
using RepeatingCallId = std::uint64_t;

class RepeatingCalls {
public:
    static RepeatingCallId Add(Component& owner, std::function<void()> call, double firstDelay, double interval);
    static void Cancel(const Component* owner, RepeatingCallId id);
    static void CancelAllOf(const Component* owner);
    static void Advance(bool paused);
    static std::size_t Count();
    static void Reset();
};

}  // namespace engine

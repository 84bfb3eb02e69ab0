// Engine-internal view of a component's lifecycle state, for the frame loop
// and the loaders. Game code never includes this header.
#pragma once

#include "engine/core/Component.h"

namespace engine {

struct Component::Access {
    static bool Awoken(const Component& c) { return c._awoken; }
    static bool Started(const Component& c) { return c._started; }
    // OnEnable ran and OnDisable has not run since.
    static bool EnableDelivered(const Component& c) { return c._enableDelivered; }
    static long long CreatedFrame(const Component& c) { return c._createdFrame; }
    using Slots = Component::Slots;
    static Slots& SlotsOf(Component& c) { return c._slots; }

    // Calls a hook with the engine's exception isolation: an exception is
    // logged as "Exception in <Object (Type)>.<hook>: <what>" and swallowed.
    static void Call(Component& c, const char* hook, void (Component::*fn)());
    static void CallPause(Component& c, bool paused);

    // Awake (once) then OnEnable when enabled; used when an object wakes.
    static void Wake(Component& c);
    // Start when it is due: awake, active and enabled, not started, made
    // before the current frame. Returns true when Start ran.
    static bool StartIfDue(Component& c);
};

}  // namespace engine

// The components that have work in each phase of the frame, kept as they
// change rather than found by walking the scene every frame: a component is
// on a phase's list while it is started, enabled on an active object, alive,
// and its type overrides that phase's hook; it waits on the start list while
// it is enabled and not started. Lists keep the order in which components
// joined them.
//
// Whether a type overrides a hook is learned, not declared: the base hooks
// report that they ran, and from then on no component of that type joins that
// phase. Overrides therefore never call the base hook.
//
// A phase walks the entries that were on its list when it began; a component
// that leaves during the walk is skipped, one that joins waits for the next
// walk. Engine-internal.
#pragma once

#include <cstdint>

namespace engine {

class Component;

enum class Phase : std::uint8_t { FixedUpdate = 0, Update = 1, LateUpdate = 2 };
constexpr int kPhaseCount = 3;

struct PhaseLists {
    // Called when a component's OnEnable has been delivered, or when it starts.
    static void Join(Component& c);
    // Called when a component's OnDisable is delivered and when it dies.
    static void Leave(Component& c);
    // The base hook of `phase` ran for `c`: its type has nothing to do there.
    static void NoWork(Component& c, Phase phase);
    // The mask of phases `c`'s type is known to skip, read when it is attached.
    static std::uint8_t KnownNoWork(const Component& c);

    // Start for every waiting component made before this frame.
    static void RunStarts();
    static void Run(Phase phase);

    static std::size_t Size(Phase phase);  // live entries, for tests
    static void Reset();
};

}  // namespace engine

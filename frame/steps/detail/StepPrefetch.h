// The queue's long walks read a few lines of each step (its first lines, its
// life token, its dependency list), and a long list scatters those over the
// heap. Asking for them some steps ahead lets their loads overlap instead of
// coming one by one. A prefetch never faults, so a handle to a freed step is
// harmless here; only the second stage reads the step, and only a live one.
#pragma once

#include <cstddef>

#include "engine/core/Object.h"
#include "frame/steps/ExecutionStep.h"

namespace Halvorn::Util::detail {

// How many steps ahead of the one in hand a walk asks for a step's lines
// (twice this) and then for what they point to (this).
inline constexpr std::size_t kPrefetchAhead = 8;

// The first three lines, which hold a small step's fields and interfaces.
inline void PrefetchStep(const ExecutionStep* step) {
    const auto* bytes = reinterpret_cast<const char*>(step);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 64);
    __builtin_prefetch(bytes + 128);
}

inline void PrefetchStep(const engine::Ref<ExecutionStep>& step) {
    PrefetchStep(step.Raw());
    __builtin_prefetch(step.LifeTokenPtr().get());
}

inline void PrefetchLifeToken(const ExecutionStep& step) { __builtin_prefetch(step.Life().get()); }

inline void PrefetchDependencies(const ExecutionStep& step) {
    if (step.AssignedDependencies && !step.AssignedDependencies->empty())
        __builtin_prefetch(step.AssignedDependencies->data());
}

// Calls `near(i + kPrefetchAhead)` and `far(i + 2 * kPrefetchAhead)` for the
// positions that exist.
template <class Near, class Far>
void PrefetchAhead(std::size_t i, std::size_t size, Near&& near, Far&& far) {
    if (i + 2 * kPrefetchAhead < size) far(i + 2 * kPrefetchAhead);
    if (i + kPrefetchAhead < size) near(i + kPrefetchAhead);
}

}  // namespace Halvorn::Util::detail

// A walk over a long step list waits on memory more than it computes: each
// step lives in its own allocations, away from the last one. Asking for the
// memory of a step a few places ahead lets those waits overlap.
#pragma once

#include <cstddef>
#include <vector>

namespace Halvorn::Util::detail {

inline constexpr std::size_t kPrefetchAhead = 8;

// The first `bytes` of `object`, for reading.
inline void Prefetch(const void* object, std::size_t bytes) {
    const auto* p = static_cast<const char*>(object);
    for (std::size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(p + offset);
}

// Prefetches the object `kPrefetchAhead` places after `index` in `list`.
template <class T>
void PrefetchAhead(const std::vector<T*>& list, std::size_t index) {
    if (index + kPrefetchAhead < list.size()) Prefetch(list[index + kPrefetchAhead], sizeof(T));
}

}  // namespace Halvorn::Util::detail

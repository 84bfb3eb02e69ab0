// The list positions of a run's runnable entries, taken smallest first. A
// tree of bit words: the bottom holds a bit per position, each word above a
// bit per non-empty word below. Finding the smallest is one find-first-set
// per level (three for a quarter of a million positions), with no branch
// that depends on the positions; a heap would sift through the logarithm of
// the number waiting, and a long list keeps many of its entries waiting.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Halvorn::Util::detail {

class ReadySet {
public:
    // Empties the set and makes room for positions below `capacity`.
    void Reset(std::size_t capacity) {
        std::size_t depth = 1;
        for (std::size_t covered = kBits; covered < capacity; covered *= kBits) ++depth;
        _levels.resize(depth);
        // A word of `level` stands for `span` positions.
        std::size_t span = kBits;
        for (std::size_t level = depth; level-- > 0;) {
            _levels[level].assign(std::max<std::size_t>(1, (capacity + span - 1) / span), 0);
            span *= kBits;
        }
    }

    bool Empty() const { return _levels.empty() || _levels.front().front() == 0; }

    // Adds `position`, which must be below the capacity.
    void Push(std::size_t position) {
        for (std::size_t level = _levels.size(); level-- > 0;) {
            std::uint64_t& word = _levels[level][position / kBits];
            const std::uint64_t bit = std::uint64_t{1} << (position % kBits);
            const bool wasEmpty = word == 0;
            word |= bit;
            if (!wasEmpty) return;  // the levels above already know of this word
            position /= kBits;
        }
    }

    // The smallest position; the set must not be empty.
    std::size_t Top() const {
        std::size_t position = 0;
        for (const auto& level : _levels)
            position = position * kBits + static_cast<std::size_t>(std::countr_zero(level[position]));
        return position;
    }

    void Pop() {
        std::size_t position = Top();
        for (std::size_t level = _levels.size(); level-- > 0;) {
            std::uint64_t& word = _levels[level][position / kBits];
            word &= ~(std::uint64_t{1} << (position % kBits));
            if (word != 0) return;
            position /= kBits;
        }
    }

private:
    static constexpr std::size_t kBits = 64;
    std::vector<std::vector<std::uint64_t>> _levels;  // the top first, one word
};

}  // namespace Halvorn::Util::detail

// Step -> a small number, in one flat array probed linearly. A run looks
// steps up a few times per step and link; a node-based map would allocate
// once per step, and on a big list freeing those nodes costs more than the
// run's own work. Steps are identities here; the index never calls them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Halvorn::Util {
class ExecutionStep;
}

namespace Halvorn::Util::detail {

class StepIndex {
public:
    static constexpr std::uint32_t kAbsent = UINT32_MAX;

    // Drops every key and makes room for `expected` keys without growing.
    void Reset(std::size_t expected) {
        std::size_t capacity = 16;
        while (capacity < expected * 2) capacity *= 2;
        _slots.assign(capacity, Slot{});
        _size = 0;
    }

    // The number stored for `step`; `value` is stored first when it has none.
    // Returns the stored number and whether it was added now.
    std::pair<std::uint32_t, bool> Insert(const ExecutionStep* step, std::uint32_t value) {
        if ((_size + 1) * 2 > _slots.size()) Grow();
        Slot& slot = _slots[Probe(step)];
        if (slot.key) return {slot.value, false};
        slot = {step, value};
        ++_size;
        return {value, true};
    }

    std::uint32_t Find(const ExecutionStep* step) const {
        if (_slots.empty()) return kAbsent;
        const Slot& slot = _slots[Probe(step)];
        return slot.key ? slot.value : kAbsent;
    }

    std::size_t Size() const { return _size; }

private:
    struct Slot {
        const ExecutionStep* key = nullptr;
        std::uint32_t value = 0;
    };

    // The slot holding `step`, or the empty one where it would go.
    std::size_t Probe(const ExecutionStep* step) const {
        const std::size_t mask = _slots.size() - 1;
        // Objects are aligned, so the low bits say little; the multiply spreads the rest.
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(step));
        std::size_t i = static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 32) & mask;
        while (_slots[i].key && _slots[i].key != step) i = (i + 1) & mask;
        return i;
    }

    void Grow() {
        std::vector<Slot> old = std::move(_slots);
        _slots.assign(old.empty() ? 16 : old.size() * 2, Slot{});
        for (const Slot& slot : old)
            if (slot.key) _slots[Probe(slot.key)] = slot;
    }

    std::vector<Slot> _slots;
    std::size_t _size = 0;
};

}  // namespace Halvorn::Util::detail

// Step -> the steps it waits for, with the keys in the order they were first
// used (the cycle search and every tie-break follow list order). Steps that
// wait for nothing have no key. Steps are identities here; the map never
// calls them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "frame/steps/detail/StepIndex.h"

namespace Halvorn::Util {

class ExecutionStep;

class StepDependencyMap {
public:
    using Entry = std::pair<ExecutionStep*, std::vector<ExecutionStep*>>;

    // Appends `dependency` under `step`; linked twice, it stands twice.
    void Link(ExecutionStep* step, ExecutionStep* dependency) {
        const auto [index, added] = _index.Insert(step, static_cast<std::uint32_t>(_entries.size()));
        if (added) _entries.push_back({step, {}});
        _entries[index].second.push_back(dependency);
    }

    // The steps `step` waits for, or null when it has no key.
    const std::vector<ExecutionStep*>* Find(ExecutionStep* step) const {
        const std::uint32_t index = _index.Find(step);
        return index == detail::StepIndex::kAbsent ? nullptr : &_entries[index].second;
    }

    const std::vector<Entry>& Entries() const { return _entries; }
    std::size_t Size() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }

private:
    std::vector<Entry> _entries;
    detail::StepIndex _index;
};

}  // namespace Halvorn::Util

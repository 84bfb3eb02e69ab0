// Step -> the steps it waits for, with the keys in the order they were first
// used (the cycle search and every tie-break follow list order). Steps that
// wait for nothing have no key. Steps are identities here; the map never
// calls them.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Halvorn::Util {

class ExecutionStep;

class StepDependencyMap {
public:
    using Entry = std::pair<ExecutionStep*, std::vector<ExecutionStep*>>;

    // Appends `dependency` under `step`; linked twice, it stands twice.
    void Link(ExecutionStep* step, ExecutionStep* dependency) {
        auto [it, added] = _index.try_emplace(step, _entries.size());
        if (added) _entries.push_back({step, {}});
        _entries[it->second].second.push_back(dependency);
    }

    // The steps `step` waits for, or null when it has no key.
    const std::vector<ExecutionStep*>* Find(ExecutionStep* step) const {
        auto it = _index.find(step);
        return it == _index.end() ? nullptr : &_entries[it->second].second;
    }

    const std::vector<Entry>& Entries() const { return _entries; }
    std::size_t Size() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }

private:
    std::vector<Entry> _entries;
    std::unordered_map<ExecutionStep*, std::size_t> _index;
};

}  // namespace Halvorn::Util

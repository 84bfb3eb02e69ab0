#include "frame/steps/detail/StepGraph.h"

#include <algorithm>
#include <cstdint>
#include <deque>

#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"

namespace Halvorn::Util::detail {

namespace {

bool IsInstanceOf(const ExecutionStep* step, StepType type) { return type->isInstance && type->isInstance(step); }

void LinkDependency(StepDependencyMap& map, ExecutionStep* step, ExecutionStep* dependency, bool reverse) {
    if (reverse)
        map.Link(dependency, step);
    else
        map.Link(step, dependency);
}

// The listed instances of each step type asked for, found once per type, so
// that many steps waiting for one type cost one walk of the list.
class TypeInstances {
public:
    explicit TypeInstances(const std::vector<ExecutionStep*>& steps) : _steps(steps) {}

    const std::vector<ExecutionStep*>& Of(StepType type) {
        for (const auto& [known, instances] : _found)
            if (known == type) return instances;
        auto& [known, instances] = _found.emplace_back(type, std::vector<ExecutionStep*>{});
        for (auto* candidate : _steps)
            if (IsInstanceOf(candidate, type)) instances.push_back(candidate);
        return instances;
    }

private:
    const std::vector<ExecutionStep*>& _steps;
    std::deque<std::pair<StepType, std::vector<ExecutionStep*>>> _found;  // what Of returns stays put
};

// Depth-first search that stops at the first step met again on the current
// path; the path is then left as it stands, the closing step not repeated.
class CycleSearch {
public:
    explicit CycleSearch(const StepDependencyMap& map) : _map(map) { _seen.Reset(map.Size()); }

    bool Run(std::vector<ExecutionStep*>& path) {
        for (const auto& entry : _map.Entries()) {
            Visit(entry.first);
            if (_found) break;
        }
        path = _path;
        return _found;
    }

private:
    enum Mark : std::uint8_t { kOnPath, kDone };

    void Visit(ExecutionStep* step) {
        // A mark per step rather than a search of the path: a deep graph
        // would make that quadratic.
        const std::uint32_t index = _seen.Insert(step, static_cast<std::uint32_t>(_marks.size())).first;
        if (index == _marks.size())
            _marks.push_back(kOnPath);
        else if (_marks[index] == kDone)
            return;
        else {
            _found = true;
            return;
        }
        if (const auto* dependencies = _map.Find(step)) {
            _path.push_back(step);
            for (auto* dependency : *dependencies) {
                Visit(dependency);
                if (_found) return;
            }
            _path.pop_back();
        }
        _marks[index] = kDone;
    }

    const StepDependencyMap& _map;
    StepIndex _seen;
    std::vector<Mark> _marks;
    std::vector<ExecutionStep*> _path;
    bool _found = false;
};

}  // namespace

StepGraph BuildStepGraph(const std::vector<ExecutionStep*>& executionSteps, bool reverseDependency) {
    StepGraph graph;
    StepIndex listed;
    listed.Reset(executionSteps.size());
    for (auto* step : executionSteps) listed.Insert(step, 0);
    TypeInstances instances(executionSteps);
    for (auto* step : executionSteps) {
        if (auto types = step->ExecutionStepTypeDependencies()) {
            for (StepType type : *types) {
                if (!type) continue;
                const auto& found = instances.Of(type);
                for (auto* candidate : found) LinkDependency(graph.map, step, candidate, reverseDependency);
                auto& missing = graph.missingStepTypes;
                if (found.empty() && std::find(missing.begin(), missing.end(), type) == missing.end())
                    missing.push_back(type);
            }
        }
        if (!step->AssignedDependencies) continue;
        for (const auto& dependency : *step->AssignedDependencies) {
            auto* target = dependency.Get();
            if (!target) {
                engine::Log::Error("Null step dependency in {0} AssignedDependencies list.", step->ToString());
                continue;
            }
            LinkDependency(graph.map, step, target, reverseDependency);
            if (listed.Find(target) == StepIndex::kAbsent) graph.missingSteps.push_back(target);
        }
    }
    return graph;
}

StepDependencyMap CreateDependencyDict(const std::vector<ExecutionStep*>& executionSteps, bool reverseDependency) {
    return BuildStepGraph(executionSteps, reverseDependency).map;
}

bool HasCircularDependency(const StepDependencyMap& dependencyDict,
                           std::vector<ExecutionStep*>& circularDependencySteps) {
    return CycleSearch(dependencyDict).Run(circularDependencySteps);
}

bool HasMissingSteps(const std::vector<ExecutionStep*>& executionSteps,
                     std::vector<ExecutionStep*>& missingExecutionSteps) {
    missingExecutionSteps.clear();
    StepIndex listed;
    listed.Reset(executionSteps.size());
    for (auto* step : executionSteps) listed.Insert(step, 0);
    for (auto* step : executionSteps) {
        if (!step->AssignedDependencies) continue;
        for (const auto& dependency : *step->AssignedDependencies) {
            auto* target = dependency.Get();
            if (target && listed.Find(target) == StepIndex::kAbsent) missingExecutionSteps.push_back(target);
        }
    }
    return !missingExecutionSteps.empty();
}

bool HasMissingStepTypes(const std::vector<ExecutionStep*>& executionSteps, std::vector<StepType>& missingStepTypes) {
    missingStepTypes.clear();
    TypeInstances instances(executionSteps);
    for (auto* step : executionSteps) {
        auto types = step->ExecutionStepTypeDependencies();
        if (!types) continue;
        for (StepType type : *types) {
            if (!type) continue;
            const bool present = !instances.Of(type).empty();
            if (!present && std::find(missingStepTypes.begin(), missingStepTypes.end(), type) == missingStepTypes.end())
                missingStepTypes.push_back(type);
        }
    }
    return !missingStepTypes.empty();
}

}  // namespace Halvorn::Util::detail

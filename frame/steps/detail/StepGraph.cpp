#include "frame/steps/detail/StepGraph.h"

#include <algorithm>
#include <unordered_set>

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

// Depth-first search that stops at the first step met again on the current
// path; the path is then left as it stands, the closing step not repeated.
class CycleSearch {
public:
    explicit CycleSearch(const StepDependencyMap& map) : _map(map) {}

    bool Run(std::vector<ExecutionStep*>& path) {
        for (const auto& entry : _map.Entries()) {
            Visit(entry.first);
            if (_found) break;
        }
        path = _path;
        return _found;
    }

private:
    void Visit(ExecutionStep* step) {
        if (_done.contains(step)) return;
        // A set beside the path: a deep graph would make a search of the path quadratic.
        if (_onPath.contains(step)) {
            _found = true;
            return;
        }
        if (const auto* dependencies = _map.Find(step)) {
            _path.push_back(step);
            _onPath.insert(step);
            for (auto* dependency : *dependencies) {
                Visit(dependency);
                if (_found) return;
            }
            _path.pop_back();
            _onPath.erase(step);
        }
        _done.insert(step);
    }

    const StepDependencyMap& _map;
    std::unordered_set<ExecutionStep*> _done;
    std::vector<ExecutionStep*> _path;
    std::unordered_set<ExecutionStep*> _onPath;
    bool _found = false;
};

}  // namespace

StepDependencyMap CreateDependencyDict(const std::vector<ExecutionStep*>& executionSteps, bool reverseDependency) {
    StepDependencyMap map;
    for (auto* step : executionSteps) {
        if (auto types = step->ExecutionStepTypeDependencies()) {
            for (StepType type : *types) {
                if (!type) continue;
                for (auto* candidate : executionSteps)
                    if (IsInstanceOf(candidate, type)) LinkDependency(map, step, candidate, reverseDependency);
            }
        }
        if (!step->AssignedDependencies) continue;
        for (const auto& dependency : *step->AssignedDependencies) {
            auto* target = dependency.Get();
            if (!target) {
                engine::Log::Error("Null step dependency in {0} AssignedDependencies list.", step->ToString());
                continue;
            }
            LinkDependency(map, step, target, reverseDependency);
        }
    }
    return map;
}

bool HasCircularDependency(const StepDependencyMap& dependencyDict,
                           std::vector<ExecutionStep*>& circularDependencySteps) {
    return CycleSearch(dependencyDict).Run(circularDependencySteps);
}

bool HasMissingSteps(const std::vector<ExecutionStep*>& executionSteps,
                     std::vector<ExecutionStep*>& missingExecutionSteps) {
    missingExecutionSteps.clear();
    const std::unordered_set<ExecutionStep*> listed(executionSteps.begin(), executionSteps.end());
    for (auto* step : executionSteps) {
        if (!step->AssignedDependencies) continue;
        for (const auto& dependency : *step->AssignedDependencies) {
            auto* target = dependency.Get();
            if (target && !listed.contains(target)) missingExecutionSteps.push_back(target);
        }
    }
    return !missingExecutionSteps.empty();
}

bool HasMissingStepTypes(const std::vector<ExecutionStep*>& executionSteps, std::vector<StepType>& missingStepTypes) {
    missingStepTypes.clear();
    for (auto* step : executionSteps) {
        auto types = step->ExecutionStepTypeDependencies();
        if (!types) continue;
        for (StepType type : *types) {
            if (!type) continue;
            const bool present =
                std::any_of(executionSteps.begin(), executionSteps.end(),
                            [&](const ExecutionStep* candidate) { return IsInstanceOf(candidate, type); });
            if (!present && std::find(missingStepTypes.begin(), missingStepTypes.end(), type) == missingStepTypes.end())
                missingStepTypes.push_back(type);
        }
    }
    return !missingStepTypes.empty();
}

}  // namespace Halvorn::Util::detail

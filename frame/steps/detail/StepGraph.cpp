#include "frame/steps/detail/StepGraph.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>

#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"
#include "frame/steps/detail/StepIndex.h"
#include "frame/steps/detail/StepPrefetch.h"

namespace Halvorn::Util::detail {

// Reads and writes the number a graph check leaves on a step.
struct StepMarks {
    static bool Has(const ExecutionStep& step, std::uint64_t mark) { return step._graphMark == mark; }
    static std::uint32_t Number(const ExecutionStep& step) { return step._graphNumber; }
    static void Set(ExecutionStep& step, std::uint64_t mark, std::uint32_t number) {
        step._graphMark = mark;
        step._graphNumber = number;
    }
};

namespace {

bool IsInstanceOf(const ExecutionStep* step, StepType type) { return type->isInstance && type->isInstance(step); }

// A list entry's step: null for an empty or destroyed entry of the queue's own list.
ExecutionStep* StepOf(ExecutionStep* step) { return step; }
ExecutionStep* StepOf(const engine::Ref<ExecutionStep>& entry) { return entry.Get(); }

std::uint32_t AddNumber(StepGraph& graph, ExecutionStep* step) {
    const auto number = static_cast<std::uint32_t>(graph.steps.size());
    graph.steps.push_back(step);
    graph.listed.push_back(0);
    return number;
}

// Numbers kept on the steps: one write beside the step's own dependency list,
// nothing to look up. Only the main thread builds graphs this way.
class MarkedNumbers {
public:
    explicit MarkedNumbers(StepGraph& graph) : _graph(graph), _mark(++s_lastMark) {}

    std::uint32_t Of(ExecutionStep* step) {
        if (StepMarks::Has(*step, _mark)) return StepMarks::Number(*step);
        const std::uint32_t number = AddNumber(_graph, step);
        StepMarks::Set(*step, _mark, number);
        return number;
    }

private:
    static inline std::atomic<std::uint64_t> s_lastMark{0};
    StepGraph& _graph;
    const std::uint64_t _mark;
};

// Numbers in a table of their own, for the checks any thread may call on any
// steps or map.
class TableNumbers {
public:
    TableNumbers(StepGraph& graph, std::size_t expected) : _graph(graph) { _index.Reset(expected); }

    std::uint32_t Of(ExecutionStep* step) {
        const auto [number, added] = _index.Insert(step, static_cast<std::uint32_t>(_graph.steps.size()));
        if (added) AddNumber(_graph, step);
        return number;
    }

private:
    StepGraph& _graph;
    StepIndex _index;
};

void Clear(StepGraph& graph) {
    graph.steps.clear();
    graph.listedAs.clear();
    graph.keys.clear();
    graph.firstLink.clear();
    graph.links.clear();
    graph.missingSteps.clear();
    graph.missingStepTypes.clear();
    graph.linked.clear();
    graph.assigned.clear();
    graph.listed.clear();
    graph.acyclic = false;
    graph.droppedSteps = 0;
    graph.nullDependencies.clear();
}

// Groups `linked` by waiting step, keeping the order of each group, and
// lists the waiting steps in the order they were first linked.
void GroupLinks(StepGraph& graph) {
    const std::size_t count = graph.steps.size();
    graph.firstLink.assign(count + 1, 0);
    bool allDown = true, allUp = true;
    for (const auto& [waiting, waitedFor] : graph.linked) {
        if (graph.firstLink[waiting + 1]++ == 0) graph.keys.push_back(waiting);
        allDown = allDown && waitedFor < waiting;
        allUp = allUp && waitedFor > waiting;
    }
    graph.acyclic = allDown || allUp;
    for (std::size_t n = 0; n < count; ++n) graph.firstLink[n + 1] += graph.firstLink[n];
    graph.links.resize(graph.linked.size());
    // Each start moves up as its range fills, ending where the next begins.
    for (const auto& [waiting, waitedFor] : graph.linked) graph.links[graph.firstLink[waiting]++] = waitedFor;
    for (std::size_t n = count; n > 0; --n) graph.firstLink[n] = graph.firstLink[n - 1];
    graph.firstLink[0] = 0;
}

// The listed instances of each step type asked for, found once per type, so
// that many steps waiting for one type cost one walk of the list.
template <class List, class Numbers>
class TypeInstances {
public:
    TypeInstances(const List& steps, Numbers& numbers) : _steps(steps), _numbers(numbers) {}

    const std::vector<std::uint32_t>& Of(StepType type) {
        for (const auto& [known, instances] : _found)
            if (known == type) return instances;
        auto& [known, instances] = _found.emplace_back(type, std::vector<std::uint32_t>{});
        for (const auto& entry : _steps)
            if (auto* candidate = StepOf(entry); candidate && IsInstanceOf(candidate, type))
                instances.push_back(_numbers.Of(candidate));
        return instances;
    }

private:
    const List& _steps;
    Numbers& _numbers;
    std::deque<std::pair<StepType, std::vector<std::uint32_t>>> _found;  // what Of returns stays put
};

template <class List, class Numbers>
void Build(const List& executionSteps, bool reverseDependency, Numbers& numbers, StepGraph& graph) {
    const auto link = [&](std::uint32_t step, std::uint32_t dependency) {
        if (reverseDependency)
            graph.linked.emplace_back(dependency, step);
        else
            graph.linked.emplace_back(step, dependency);
    };
    TypeInstances<List, Numbers> instances(executionSteps, numbers);
    for (std::size_t i = 0; i < executionSteps.size(); ++i) {
        PrefetchAhead(
            i, executionSteps.size(),
            [&](std::size_t near) {
                if (auto* ahead = StepOf(executionSteps[near])) PrefetchDependencies(*ahead);
            },
            [&](std::size_t far) { PrefetchStep(executionSteps[far]); });
        auto* step = StepOf(executionSteps[i]);
        if (!step) {
            ++graph.droppedSteps;
            continue;
        }
        const std::uint32_t self = numbers.Of(step);
        graph.listedAs.push_back(self);
        graph.listed[self] = 1;
        if (auto types = step->ExecutionStepTypeDependencies()) {
            for (StepType type : *types) {
                if (!type) continue;
                const auto& found = instances.Of(type);
                for (std::uint32_t candidate : found) link(self, candidate);
                auto& missing = graph.missingStepTypes;
                if (found.empty() && std::find(missing.begin(), missing.end(), type) == missing.end())
                    missing.push_back(type);
            }
        }
        if (!step->AssignedDependencies) continue;
        for (const auto& dependency : *step->AssignedDependencies) {
            auto* target = dependency.Get();
            if (!target) {
                graph.nullDependencies.push_back(step);
                continue;
            }
            const std::uint32_t number = numbers.Of(target);
            link(self, number);
            graph.assigned.push_back(number);
        }
    }
    // A step listed after the one that waits for it is listed all the same.
    for (std::uint32_t number : graph.assigned)
        if (!graph.listed[number]) graph.missingSteps.push_back(graph.steps[number]);
    GroupLinks(graph);
}

}  // namespace

StepDependencyMap StepGraph::ToMap() const {
    StepDependencyMap map;
    for (std::uint32_t key : keys)
        for (std::uint32_t dependency : DependenciesOf(key)) map.Link(steps[key], steps[dependency]);
    return map;
}

void StepGraph::LogNullDependencies() const {
    for (auto* step : nullDependencies)
        engine::Log::Error("Null step dependency in {0} AssignedDependencies list.", step->ToString());
}

void BuildStepGraph(const std::vector<engine::Ref<ExecutionStep>>& executionSteps, bool reverseDependency,
                    StepGraph& graph) {
    Clear(graph);
    MarkedNumbers numbers(graph);
    Build(executionSteps, reverseDependency, numbers, graph);
}

// Depth-first over the waiting steps in first-use order, stopping at the
// first step met again on the current path; the path is then left as it
// stands, the closing step not repeated. A mark per step rather than a search
// of the path, and a stack of its own, so a graph as deep as it is long costs
// neither a quadratic search nor the thread's stack.
bool FindCycle(const StepGraph& graph, std::vector<ExecutionStep*>& circularDependencySteps) {
    if (graph.acyclic) {
        circularDependencySteps.clear();
        return false;
    }
    enum Mark : std::uint8_t { kUnseen, kOnPath, kDone };
    std::vector<std::uint8_t> marks(graph.steps.size(), kUnseen);
    struct Frame {
        std::uint32_t step;
        std::uint32_t next;  // in links
    };
    std::vector<Frame> path;
    circularDependencySteps.clear();
    for (std::uint32_t key : graph.keys) {
        if (marks[key] == kDone) continue;
        marks[key] = kOnPath;
        path.push_back({key, graph.firstLink[key]});
        while (!path.empty()) {
            Frame& frame = path.back();
            if (frame.next == graph.firstLink[frame.step + 1]) {
                marks[frame.step] = kDone;
                path.pop_back();
                continue;
            }
            const std::uint32_t dependency = graph.links[frame.next++];
            if (marks[dependency] == kDone) continue;
            if (marks[dependency] == kOnPath) {
                for (const Frame& onPath : path) circularDependencySteps.push_back(graph.steps[onPath.step]);
                return true;
            }
            // A step that waits for nothing is done as soon as it is seen.
            if (graph.firstLink[dependency] == graph.firstLink[dependency + 1]) {
                marks[dependency] = kDone;
                continue;
            }
            marks[dependency] = kOnPath;
            path.push_back({dependency, graph.firstLink[dependency]});
        }
    }
    return false;
}

StepDependencyMap CreateDependencyDict(const std::vector<ExecutionStep*>& executionSteps, bool reverseDependency) {
    StepGraph graph;
    TableNumbers numbers(graph, executionSteps.size());
    Build(executionSteps, reverseDependency, numbers, graph);
    graph.LogNullDependencies();
    return graph.ToMap();
}

bool HasCircularDependency(const StepDependencyMap& dependencyDict,
                           std::vector<ExecutionStep*>& circularDependencySteps) {
    StepGraph graph;
    TableNumbers numbers(graph, dependencyDict.Size());
    for (const auto& [step, dependencies] : dependencyDict.Entries()) {
        const std::uint32_t waiting = numbers.Of(step);
        for (auto* dependency : dependencies) graph.linked.emplace_back(waiting, numbers.Of(dependency));
    }
    GroupLinks(graph);
    return FindCycle(graph, circularDependencySteps);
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
    // Whether each type asked for has an instance, found once per type.
    std::vector<std::pair<StepType, bool>> present;
    const auto hasInstance = [&](StepType type) {
        for (const auto& [known, found] : present)
            if (known == type) return found;
        const bool found = std::any_of(executionSteps.begin(), executionSteps.end(),
                                       [&](const ExecutionStep* candidate) { return IsInstanceOf(candidate, type); });
        present.emplace_back(type, found);
        return found;
    };
    for (auto* step : executionSteps) {
        auto types = step->ExecutionStepTypeDependencies();
        if (!types) continue;
        for (StepType type : *types) {
            if (!type) continue;
            if (!hasInstance(type) &&
                std::find(missingStepTypes.begin(), missingStepTypes.end(), type) == missingStepTypes.end())
                missingStepTypes.push_back(type);
        }
    }
    return !missingStepTypes.empty();
}

}  // namespace Halvorn::Util::detail

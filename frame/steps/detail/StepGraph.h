// The checks a queue makes on its step graph before a run: building the
// dependency map, and finding a cycle, assigned steps outside the list and
// step types no listed step is an instance of.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "frame/steps/ExecutionStep.h"
#include "frame/steps/StepDependencyMap.h"

namespace Halvorn::Util::detail {

// The dependency map in small numbers, which is what a run reads: every step
// the list names or waits for has a number, and the steps it waits for are a
// range of one flat array. A long list then costs a few arrays, not a list
// and a table entry per step, and its walks read memory in order.
struct StepGraph {
    std::vector<ExecutionStep*> steps;         // by number
    std::vector<std::uint32_t> listedAs;       // by list position: the step's number
    std::vector<std::uint32_t> keys;           // the numbers that wait for something, in first-use order
    std::vector<std::uint32_t> firstLink;      // by number, one more: the range of each in `links`
    std::vector<std::uint32_t> links;          // the numbers waited for, in the order linked
    std::vector<ExecutionStep*> missingSteps;  // as HasMissingSteps finds them
    std::vector<StepType> missingStepTypes;    // as HasMissingStepTypes finds them
    // Empty or destroyed entries: of the list, and of the steps' own dependency
    // lists (the step, once per entry), logged by whoever built the graph.
    int droppedSteps = 0;
    std::vector<ExecutionStep*> nullDependencies;
    void LogNullDependencies() const;

    // Every link goes from a higher number to a lower one, or every link the
    // other way: the numbers are then an order of the steps, and there is no
    // cycle to look for. A list whose steps come after what they wait for is
    // numbered so.
    bool acyclic = false;

    std::span<const std::uint32_t> DependenciesOf(std::uint32_t number) const {
        return {links.data() + firstLink[number], links.data() + firstLink[number + 1]};
    }
    StepDependencyMap ToMap() const;

    // Kept between builds for their capacity.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> linked;  // (waiting, waited for)
    std::vector<std::uint32_t> assigned;                          // assigned dependencies, in order
    std::vector<std::uint8_t> listed;                             // by number
};

// Builds `graph` from a queue's list in one walk, the empty entries left out,
// numbering the steps in place on the steps themselves: main thread only, as
// a run's start is.
void BuildStepGraph(const std::vector<engine::Ref<ExecutionStep>>& executionSteps, bool reverseDependency,
                    StepGraph& graph);
// The first cycle, as HasCircularDependency reports it.
bool FindCycle(const StepGraph& graph, std::vector<ExecutionStep*>& circularDependencySteps);

StepDependencyMap CreateDependencyDict(const std::vector<ExecutionStep*>& executionSteps, bool reverseDependency);
bool HasCircularDependency(const StepDependencyMap& dependencyDict,
                           std::vector<ExecutionStep*>& circularDependencySteps);
bool HasMissingSteps(const std::vector<ExecutionStep*>& executionSteps,
                     std::vector<ExecutionStep*>& missingExecutionSteps);
bool HasMissingStepTypes(const std::vector<ExecutionStep*>& executionSteps, std::vector<StepType>& missingStepTypes);

}  // namespace Halvorn::Util::detail

// The checks a queue makes on its step graph before a run: building the
// dependency map, and finding a cycle, assigned steps outside the list and
// step types no listed step is an instance of.
#pragma once

#include <vector>

#include "frame/steps/ExecutionStep.h"
#include "frame/steps/StepDependencyMap.h"

namespace Halvorn::Util::detail {

// What the three checks below find, from one walk over the steps: a run looks
// at each step once before it starts, however long the list.
struct StepGraph {
    StepDependencyMap map;
    std::vector<ExecutionStep*> missingSteps;  // as HasMissingSteps finds them
    std::vector<StepType> missingStepTypes;    // as HasMissingStepTypes finds them
};
StepGraph BuildStepGraph(const std::vector<ExecutionStep*>& executionSteps, bool reverseDependency);

StepDependencyMap CreateDependencyDict(const std::vector<ExecutionStep*>& executionSteps, bool reverseDependency);
bool HasCircularDependency(const StepDependencyMap& dependencyDict,
                           std::vector<ExecutionStep*>& circularDependencySteps);
bool HasMissingSteps(const std::vector<ExecutionStep*>& executionSteps,
                     std::vector<ExecutionStep*>& missingExecutionSteps);
bool HasMissingStepTypes(const std::vector<ExecutionStep*>& executionSteps, std::vector<StepType>& missingStepTypes);

}  // namespace Halvorn::Util::detail

// The checks a queue makes on its step graph before a run: building the
// dependency map, and finding a cycle, assigned steps outside the list and
// step types no listed step is an instance of.
#pragma once

#include <vector>

#include "frame/steps/ExecutionStep.h"
#include "frame/steps/StepDependencyMap.h"

namespace Halvorn::Util::detail {

StepDependencyMap CreateDependencyDict(const std::vector<ExecutionStep*>& executionSteps, bool reverseDependency);
bool HasCircularDependency(const StepDependencyMap& dependencyDict,
                           std::vector<ExecutionStep*>& circularDependencySteps);
bool HasMissingSteps(const std::vector<ExecutionStep*>& executionSteps,
                     std::vector<ExecutionStep*>& missingExecutionSteps);
bool HasMissingStepTypes(const std::vector<ExecutionStep*>& executionSteps, std::vector<StepType>& missingStepTypes);

}  // namespace Halvorn::Util::detail

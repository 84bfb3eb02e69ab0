// The arguments of one run of a step queue: its name, the metadata handed to
// every step, the order of the graph and the scheduler's limits. The queue
// keeps its own copy, so a caller cannot change the limits of a run under way.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "frame/steps/StepTypes.h"

namespace Halvorn::Util {

class StartExecutionArgs {
public:
    explicit StartExecutionArgs(std::string name) : Name(std::move(name)) {}

    std::string Name;
    // Shared, not copied: every run of the lifecycle sees the same dictionary.
    // Null when the run has none.
    std::shared_ptr<ExecutionMetadata> Metadata;
    // Every dependency then waits for the steps that depend on it.
    bool RunReverseDependencyOrder = false;
    // Runs only the steps that completed in the queue's previous run.
    bool RunOnlyStepsRanInLastStartExecution = false;
    std::int32_t MaxConcurrentMainThreadExecutions = 2;
    std::int32_t MaxConcurrentBackgroundThreadExecutions = 4;
    float MainThreadExecutionSecondsBeforeReleasing = 1.0f;
    bool ShouldReleaseMainThreadBetweenSteps = true;
};

}  // namespace Halvorn::Util

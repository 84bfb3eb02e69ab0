// The base of every start-up, resume and background step: one small job that
// a queue runs once its dependencies have completed. A step takes part in a
// kind of run through IStartupStep, IForegroundStep or IBackgroundStep; what
// it waits for is scene data (AssignedDependencies) or its own choice of step
// types (ExecutionStepTypeDependencies).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
struct TypeInfo;
}

namespace Halvorn::Util {

// A step type to wait for: every step of the queue that is an instance of it.
using StepType = const engine::TypeInfo*;

class ExecutionStep : public engine::Component {
public:
    std::string StepName;
    // Steps of the same queue that must complete first. The list may be absent
    // and an entry may be empty (or destroyed); the queue skips such entries.
    std::optional<std::vector<engine::Ref<ExecutionStep>>> AssignedDependencies;

    // The step types this step waits for. No list at all (not an empty one)
    // unless a step says otherwise.
    virtual std::optional<std::vector<StepType>> ExecutionStepTypeDependencies() const;

protected:
    ExecutionStep() = default;
};

}  // namespace Halvorn::Util

// The base of every start-up, resume and background step: one small job that
// a queue runs once its dependencies have completed. A step takes part in a
// kind of run through IStartupStep, IForegroundStep or IBackgroundStep; what
// it waits for is scene data (AssignedDependencies) or its own choice of step
// types (ExecutionStepTypeDependencies).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
struct TypeInfo;
}

namespace Halvorn::Util {

namespace detail {
struct StepMarks;
}

// A step type to wait for: every step of the queue that is an instance of it.
using StepType = const engine::TypeInfo*;

class ExecutionStep : public engine::Component {
public:
    // Steps of the same queue that must complete first. The list may be absent
    // and an entry may be empty (or destroyed); the queue skips such entries.
    std::optional<std::vector<engine::Ref<ExecutionStep>>> AssignedDependencies;

private:
    friend struct detail::StepMarks;
    // The number the latest graph check gave this step, valid while `_graphMark`
    // is that check's: the check numbers steps here rather than in a table of
    // its own. Beside the dependency list and near the start of the object,
    // so that a check of a long list reads one or two lines of each step.
    std::uint64_t _graphMark = 0;
    std::uint32_t _graphNumber = 0;

public:
    std::string StepName;

    // The step types this step waits for. No list at all (not an empty one)
    // unless a step says otherwise.
    virtual std::optional<std::vector<StepType>> ExecutionStepTypeDependencies() const;

protected:
    ExecutionStep() = default;
};

}  // namespace Halvorn::Util

/*
 * Supplies the default for steps that name no step types to wait for.
 */
#include "frame/steps/ExecutionStep.h"

namespace Halvorn::Util {

std::optional<std::vector<StepType>> ExecutionStep::ExecutionStepTypeDependencies() const { return std::nullopt; }

}  // namespace Halvorn::Util

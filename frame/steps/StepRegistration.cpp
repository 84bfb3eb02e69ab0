// The step library's scene-placed types. The step base comes first so that
// every step type can name it as its base.
#include "engine/types/TypeRegistry.h"
#include "frame/steps/ExecutionStep.h"
#include "frame/steps/ExecutionStepQueue.h"

ENGINE_REGISTER_TYPES {
    using namespace Halvorn::Util;
    engine::RegisterComponent<ExecutionStep>("Halvorn.Util.ExecutionStep")
        .Field("StepName", &ExecutionStep::StepName)
        .Field("AssignedDependencies", &ExecutionStep::AssignedDependencies);
    engine::RegisterComponent<ExecutionStepQueue>("Halvorn.Util.ExecutionStepQueue")
        .Field("ExecutionSteps", &ExecutionStepQueue::ExecutionSteps);
}

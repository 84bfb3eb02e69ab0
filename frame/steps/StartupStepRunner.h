// Runs start-up steps, over IStartupStep.
#pragma once

#include "frame/steps/StepInterfaces.h"
#include "frame/steps/detail/InterfaceStepRunner.h"

namespace Halvorn::Util {

// Maps the four operations to the start-up methods. Each takes a reference, so the runner checks
// for a destroyed step before calling.
struct StartupStepOps {
    static bool RequireMainThread(IStartupStep& step) { return step.StartupRequireMainThreadExecution(); }
    static bool IsAsync(IStartupStep& step) { return step.StartupIsAsyncExecution(); }
    static bool IsAsyncCompleted(IStartupStep& step) { return step.StartupIsAsyncExecutionCompleted(); }
    static void Execute(IStartupStep& step, ExecutionStepQueue& queue, ExecutionMetadata* metadata) {
        step.StartupExecution(queue, metadata);
    }
};

// Adds nothing of its own: the run logic is the template's, bound at compile time to these
// operations.
class StartupStepRunner final : public detail::InterfaceStepRunner<IStartupStep, StartupStepOps> {};

}  // namespace Halvorn::Util

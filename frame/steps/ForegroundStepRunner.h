// Runs resume steps, over IForegroundStep.
#pragma once

#include "frame/steps/StepInterfaces.h"
#include "frame/steps/detail/InterfaceStepRunner.h"

namespace Halvorn::Util {

// Gives the shared runner template neutral names for the resume calls, so the template need not
// know IForegroundStep's method names. It holds no state and takes the step by reference, so a
// null step has to be ruled out before any of these calls.
struct ForegroundStepOps {
    static bool RequireMainThread(IForegroundStep& step) { return step.ResumeRequireMainThreadExecution(); }
    static bool IsAsync(IForegroundStep& step) { return step.ResumeIsAsyncExecution(); }
    static bool IsAsyncCompleted(IForegroundStep& step) { return step.ResumeIsAsyncExecutionCompleted(); }
    static void Execute(IForegroundStep& step, ExecutionStepQueue& queue, ExecutionMetadata* metadata) {
        step.ResumeExecution(queue, metadata);
    }
};

class ForegroundStepRunner final : public detail::InterfaceStepRunner<IForegroundStep, ForegroundStepOps> {};

}  // namespace Halvorn::Util

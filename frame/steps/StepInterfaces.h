// The three ways a step takes part in a run. Start-up and resume steps choose
// their thread and may be asynchronous: they start their work in the execute
// call and answer the completion query true once it is done. The queue polls
// that query, possibly from a pool thread while the run has pool-thread steps,
// so an asynchronous step keeps its completion flag thread-safe. Background
// steps always run on the main thread and are done when the call returns.
// A step reports failure by throwing from its execute call.
#pragma once

#include "frame/steps/StepTypes.h"

namespace Halvorn::Util {

class ExecutionStepQueue;

class IStartupStep {
public:
    virtual ~IStartupStep() = default;
    virtual bool StartupRequireMainThreadExecution() = 0;
    virtual bool StartupIsAsyncExecution() = 0;
    virtual bool StartupIsAsyncExecutionCompleted() = 0;
    // `metadata` is the run's shared dictionary, or null when the run has none.
    virtual void StartupExecution(ExecutionStepQueue& executionStepQueue, ExecutionMetadata* metadata) = 0;
};

class IForegroundStep {
public:
    virtual ~IForegroundStep() = default;
    virtual bool ResumeRequireMainThreadExecution() = 0;
    virtual bool ResumeIsAsyncExecution() = 0;
    virtual bool ResumeIsAsyncExecutionCompleted() = 0;
    virtual void ResumeExecution(ExecutionStepQueue& executionStepQueue, ExecutionMetadata* metadata) = 0;
};

class IBackgroundStep {
public:
    virtual ~IBackgroundStep() = default;
    virtual void BackgroundExecution(ExecutionStepQueue& executionStepQueue, ExecutionMetadata* metadata) = 0;
};

}  // namespace Halvorn::Util

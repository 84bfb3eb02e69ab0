// A runner adapts one step to one kind of run: it says on which thread the
// step starts, whether the step belongs to the run at all, starts it and
// reports its progress. The queue makes one runner per step per run from a
// default-constructible runner type; ExecutionInfo pairs the two.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/Object.h"
#include "frame/steps/StepTypes.h"

namespace Halvorn::Util {

class ExecutionStep;
class ExecutionStepQueue;

class IExecutionStepRunner {
public:
    virtual ~IExecutionStepRunner() = default;
    virtual void Initialize(ExecutionStepQueue& executionStepQueue, std::shared_ptr<ExecutionMetadata> metadata,
                            ExecutionStep& executionStep) = 0;
    virtual Halvorn::Util::ExecutionStartRunThread ExecutionStartRunThread() = 0;
    // May be asked from the main thread while StartRun runs on a pool thread.
    virtual ExecutionStepRunnerState State() = 0;
    virtual bool WillStartRunForStep() = 0;
    // When the step throws, the exception leaves StartRun and the runner stays
    // Executing; the queue retires the step itself.
    virtual void StartRun() = 0;
};

// One step and its runner for one run; the run owns the runner.
class ExecutionInfo {
public:
    ExecutionInfo(engine::Ref<Halvorn::Util::ExecutionStep> step, IExecutionStepRunner& runner)
        : _step(std::move(step)), _runner(&runner) {}

    // The step's identity in the queue's maps, valid as a key even once the
    // step is destroyed; StepRef is the handle to hand on.
    Halvorn::Util::ExecutionStep* ExecutionStep() const { return _step.Raw(); }
    const engine::Ref<Halvorn::Util::ExecutionStep>& StepRef() const { return _step; }
    IExecutionStepRunner& ExecutionStepRunner() const { return *_runner; }

private:
    const engine::Ref<Halvorn::Util::ExecutionStep> _step;
    IExecutionStepRunner* const _runner;
};

// The runners of one run, made together: one allocation for all of them,
// laid out in list order, instead of one per step.
class ExecutionStepRunners {
public:
    virtual ~ExecutionStepRunners() = default;
    virtual IExecutionStepRunner& At(std::size_t index) = 0;
};

template <class TRunner>
class ExecutionStepRunnerArray final : public ExecutionStepRunners {
public:
    explicit ExecutionStepRunnerArray(std::size_t count) : _runners(std::make_unique<TRunner[]>(count)) {}
    IExecutionStepRunner& At(std::size_t index) override { return _runners[index]; }

private:
    std::unique_ptr<TRunner[]> _runners;
};

}  // namespace Halvorn::Util

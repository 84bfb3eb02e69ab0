// A list of steps run as a dependency graph: a step starts once every step it
// waits for has completed, on the main thread within a time budget per frame
// or on a pool thread, and the run finishes when every step has completed
// (a failed step counts as completed). The queue manager starts runs; this
// class validates the graph, schedules the steps, and raises its two events on
// the main thread only, holding back those that happen on pool threads until
// its next main-thread pass.
//
// Three re-entrant locks guard the queue, always nested in one order: the
// executions lock first, then the time or the events lock. Handlers of events
// raised under the executions lock run while it is held; they may call back
// into the queue on the main thread.
#pragma once

#include <atomic>
#include <concepts>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <queue>
#include <stop_token>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/Event.h"
#include "frame/steps/ExecutionStep.h"
#include "frame/steps/IExecutionStepRunner.h"
#include "frame/steps/StartExecutionArgs.h"
#include "frame/steps/StepDependencyMap.h"
#include "frame/steps/StepEventArgs.h"
#include "frame/steps/StepTypes.h"
#include "frame/steps/detail/StepIndex.h"

namespace engine {
class PoolTask;
}

namespace Halvorn::Util::detail {
struct StepGraph;
}

namespace Halvorn::Util {

class ExecutionStepQueue : public engine::Component {
public:
    using State = ExecutionStepQueueState;
    using Args = Halvorn::Util::StartExecutionArgs;
    using RunnerFactory = std::function<std::unique_ptr<IExecutionStepRunner>()>;

    ExecutionStepQueue();
    ~ExecutionStepQueue() override;

    // Scene data; list order is the tie-break everywhere (first listed, first started).
    std::vector<engine::Ref<ExecutionStep>> ExecutionSteps;

    // Handlers may be added and removed from any thread; they are called on the main thread.
    engine::Event<ExecutionStepQueue&, const StepQueueStateChangedEventArgs&> StepQueueStateChanged;
    engine::Event<ExecutionStepQueue&, const StepStateChangedEventArgs&> StepStateChanged;

    // Starts a run with one runner of type TRunner per step, from scratch
    // whatever the state. Configuration mistakes are logged and change
    // nothing; an invalid graph throws std::runtime_error. The first scheduler
    // pass runs before this returns. Main thread only.
    template <class TRunner>
    requires std::derived_from<TRunner, IExecutionStepRunner> && std::default_initializable<TRunner>
    void StartExecution(Args startExecutionArgs) {
        StartExecution(std::move(startExecutionArgs),
                       [] { return std::unique_ptr<IExecutionStepRunner>(std::make_unique<TRunner>()); });
    }
    void StartExecution(Args startExecutionArgs, const RunnerFactory& makeRunner);

    State CurrentState() const { return _currentState.load(std::memory_order_acquire); }
    // The run in progress; null once it has finished.
    std::shared_ptr<const Args> StartExecutionArgs() const;
    // The latest run's arguments, kept after it finishes.
    std::shared_ptr<const Args> LatestStartExecutionArgs() const;

    void PauseExecution();
    void ResumeExecution();

    static bool IsMainThread();

    static StepDependencyMap CreateDependencyDict(const std::vector<ExecutionStep*>& executionSteps,
                                                  bool reverseDependency);
    static bool HasCircularDependency(const StepDependencyMap& dependencyDict,
                                      std::vector<ExecutionStep*>& circularDependencySteps);
    static bool HasMissingSteps(const std::vector<ExecutionStep*>& executionSteps,
                                std::vector<ExecutionStep*>& missingExecutionSteps);
    static bool HasMissingStepTypes(const std::vector<ExecutionStep*>& executionSteps,
                                    std::vector<StepType>& missingStepTypes);

    void Update() override;
    void OnDestroy() override;

private:
    using Method = ExecutionStartRunThread;
    // One step of the run with what the run records of it. Shared with the
    // pool task running the step: a restart replaces the run's lists while a
    // step of the previous run may still be executing, and that step then
    // writes into its own run's record.
    struct StepRun {
        StepRun(engine::Ref<ExecutionStep> step, std::unique_ptr<IExecutionStepRunner> runner)
            : info(std::move(step), std::move(runner)) {}
        ExecutionInfo info;
        // Under the executions lock.
        Method method = Method::MainThread;
        std::int32_t threadId = -1;
        bool failedOnMainThread = false;
        // Under the time lock.
        StepClockReading startTime = StepClockReading::None();
    };
    using InfoPtr = std::shared_ptr<StepRun>;
    // One entry of the run, in list order, with the number of distinct steps
    // it still waits for, kept as steps complete. When that reaches zero its
    // list position goes on the ready queue of its thread kind; a start takes
    // the smallest position there and marks the entry started. So a run
    // costs what its steps and links cost, whatever the length of the list.
    struct RemainingExecution {
        InfoPtr run;
        std::uint32_t step = 0;  // in _runSteps
        int unmetDependencies = 0;
        bool started = false;
    };
    // A distinct step of the list (a step may be listed twice), with the
    // entries waiting for it: _waiters[waitersBegin, waitersEnd).
    struct RunStep {
        ExecutionStep* step = nullptr;
        bool completed = false;
        std::uint32_t waitersBegin = 0;
        std::uint32_t waitersEnd = 0;
        std::uint32_t lastWaiter = 0;  // entry position + 1, while the entries are made
    };
    using ReadyQueue = std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>>;

    std::optional<std::vector<ExecutionStep*>> RunStepList();
    bool ArgumentsAreValid(const Args& args) const;
    static void ValidateGraph(const detail::StepGraph& graph);

    void ProcessSteps(bool onlyBackgroundThread);
    bool FindAndExecuteStep(Method method, std::int32_t maxConcurrentExecutions);
    ReadyQueue& ReadyFor(Method method);
    void MarkReady(std::size_t position);
    void MarkCompleted(std::uint32_t step);
    void PrepareRun(const std::vector<ExecutionStep*>& steps, const std::shared_ptr<const Args>& args,
                    const RunnerFactory& makeRunner);
    void ExecuteStep(const InfoPtr& run, Method method);
    void StartAction(StepRun& run);
    void TaskExecutionComplete();
    void ProcessCompletedSteps();
    void CollectStep(const InfoPtr& info, bool failed);

    void SetState(State state);
    void RaiseStepQueueStateChanged(StepQueueStateChangedEventArgs args);
    void RaiseStepStateChanged(StepStateChangedEventArgs args);
    void InvokePendingEvents();
    void CancelPoolWork();
    void WaitForPoolWork();

    std::atomic<State> _currentState{State::Ready};
    std::shared_ptr<const Args> _startExecutionArgs;
    std::shared_ptr<const Args> _latestStartExecutionArgs;

    mutable std::recursive_mutex _changedEventsLock;
    std::vector<StepQueueStateChangedEventArgs> _pendingStepQueueStateChangedEvents;
    std::vector<StepStateChangedEventArgs> _pendingStepStateChangedEvents;

    // Guards the start times in the records.
    mutable std::recursive_mutex _timeLock;

    mutable std::recursive_mutex _executionsLock;
    StepDependencyMap _executionStepDependencies;
    std::vector<InfoPtr> _runningExecutions;
    // Every entry of the run in list order, started or not.
    std::vector<RemainingExecution> _remainingExecutions;
    std::size_t _remainingCount = 0;  // entries not yet started
    ReadyQueue _readyMainThread;
    ReadyQueue _readyBackgroundThread;
    // The run's distinct steps, found through _runStepIndex; the previous
    // run's are kept for a run of only the steps that completed then.
    std::vector<RunStep> _runSteps;
    detail::StepIndex _runStepIndex;
    std::vector<RunStep> _previousRunSteps;
    detail::StepIndex _previousRunStepIndex;
    std::vector<std::uint32_t> _waiters;  // entry positions, grouped by the step they wait for
    // Scratch of PrepareRun, kept for its capacity: each listed step's
    // number in _runSteps, and each wait as (entry position, step waited for).
    std::vector<std::uint32_t> _listedAs;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> _waits;
    // In the order the tasks were queued, so the faulted one found first is the oldest.
    std::vector<std::pair<StepRun*, std::shared_ptr<engine::PoolTask>>> _runningExecutionInfoToTasks;
    std::unique_ptr<std::stop_source> _cancellationTokenSource;
    std::vector<InfoPtr> _collectBuffer;  // under the executions lock
    bool _collecting = false;

    // Pool tasks (with their continuations) not yet ended; the queue waits for
    // them before it goes away, as they call back into it.
    std::mutex _poolWorkMutex;
    std::condition_variable _poolWorkEnded;
    int _poolWorkInFlight = 0;
    std::atomic<bool> _stopping{false};
};

}  // namespace Halvorn::Util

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
#include "frame/steps/detail/ReadySet.h"
#include "frame/steps/detail/StepGraph.h"

namespace engine {
class PoolTask;
}

namespace Halvorn::Util {

class ExecutionStepQueue : public engine::Component {
public:
    using State = ExecutionStepQueueState;
    using Args = Halvorn::Util::StartExecutionArgs;
    // Makes the given number of runners of the run's runner type.
    using RunnerFactory = std::function<std::unique_ptr<ExecutionStepRunners>(std::size_t count)>;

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
        StartExecution(std::move(startExecutionArgs), [](std::size_t count) {
            return std::unique_ptr<ExecutionStepRunners>(std::make_unique<ExecutionStepRunnerArray<TRunner>>(count));
        });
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
    // One entry of the run, in list order: its step and runner, what the
    // scheduler keeps of it, and what the run records of it, side by side in
    // one array. An entry is shared with the pool task running its step: a
    // restart replaces the run while a step of the previous run may still be
    // executing, and that step then writes into its own run's entry.
    //
    // The entry counts the distinct steps it still waits for as steps
    // complete; when that reaches zero its list position goes on the ready
    // queue of its thread kind, and a start takes the smallest position there
    // and marks the entry started. So a run costs what its steps and links
    // cost, whatever the length of the list.
    struct StepRun {
        StepRun(engine::Ref<ExecutionStep> stepRef, IExecutionStepRunner& runner, std::uint32_t number)
            : info(std::move(stepRef), runner), step(number) {}
        ExecutionInfo info;
        std::uint32_t step;  // its number in the run's graph
        // Under the executions lock.
        std::int32_t unmetDependencies = 0;
        std::int32_t threadId = -1;
        Method method = Method::MainThread;
        bool started = false;
        bool failedOnMainThread = false;
        // Under the time lock.
        StepClockReading startTime = StepClockReading::None();
    };
    using InfoPtr = std::shared_ptr<StepRun>;
    // A run's runners and entries, in one block that pool tasks keep alive.
    struct Run {
        std::unique_ptr<ExecutionStepRunners> runners;
        std::vector<StepRun> entries;  // never grows once made, so entries stay put
    };
    // A distinct step of the run (a step may be listed twice), by its number
    // in the graph, with the entries waiting for it: _waiters[waitersBegin, waitersEnd).
    struct RunStep {
        ExecutionStep* step = nullptr;
        bool completed = false;
        std::uint32_t waitersBegin = 0;
        std::uint32_t waitersEnd = 0;
        std::uint32_t lastWaiter = 0;  // entry position + 1, while the entries are made
    };
    using ReadyQueue = detail::ReadySet;

    bool ArgumentsAreValid(const Args& args) const;
    static void ValidateGraph(const detail::StepGraph& graph);

    void ProcessSteps(bool onlyBackgroundThread);
    bool FindAndExecuteStep(Method method, std::int32_t maxConcurrentExecutions);
    ReadyQueue& ReadyFor(Method method);
    void MarkReady(std::size_t position);
    void MarkCompleted(std::uint32_t step);
    void PrepareRun(const std::shared_ptr<const Args>& args, const RunnerFactory& makeRunners);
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
    // The run's graph; the next start builds its own in the spare one, so a
    // start that fails its checks leaves the run as it was.
    detail::StepGraph _executionStepDependencies;
    detail::StepGraph _spareGraph;
    std::vector<InfoPtr> _runningExecutions;
    // Every entry of the run in list order, started or not.
    std::shared_ptr<Run> _run;
    std::size_t _remainingCount = 0;  // entries not yet started
    ReadyQueue _readyMainThread;
    ReadyQueue _readyBackgroundThread;
    // By number in the run's graph; kept until the next start, which reads
    // them for a run of only the steps that completed in this one.
    std::vector<RunStep> _runSteps;
    std::vector<std::uint32_t> _waiters;  // entry positions, grouped by the step they wait for
    // Scratch of PrepareRun, kept for its capacity: each wait as (entry
    // position, step number waited for).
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

// Sections: start of a run | scheduler pass | starting steps | collecting
// steps | pause and resume | events | teardown.
#include "frame/steps/ExecutionStepQueue.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/threads/ThreadPool.h"
#include "engine/threads/Threads.h"
#include "engine/types/TypeRegistry.h"
#include "frame/steps/detail/StepGraph.h"
#include "frame/steps/detail/StepIndex.h"
#include "frame/steps/detail/StepPrefetch.h"

namespace Halvorn::Util {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Lists steps for the error texts of ValidateGraph. The separator depends on the text so far being
// non-empty: A and B give "A, B", and no steps give an empty string.
std::string JoinSteps(const std::vector<ExecutionStep*>& steps) {
    std::string text;
    for (auto* step : steps) {
        if (!text.empty()) text += ", ";
        text += step->ToString();
    }
    return text;
}

// Same layout as JoinSteps, built from the full type names; the entries must not be null.
std::string JoinTypes(const std::vector<StepType>& types) {
    std::string text;
    for (StepType type : types) {
        if (!text.empty()) text += ", ";
        text += type->fullName;
    }
    return text;
}

// Set while a pool task's continuation is attached: a task that has already
// ended runs its continuation inline, inside a pass that goes on anyway.
thread_local bool t_attachingContinuation = false;

}  // namespace

ExecutionStepQueue::ExecutionStepQueue() = default;

// Pool tasks capture this, so the members must outlive them. Cancelling first keeps tasks that
// have not begun from starting, which shortens the wait.
ExecutionStepQueue::~ExecutionStepQueue() {
    CancelPoolWork();
    WaitForPoolWork();
}

// Thread number 1 is taken as the main thread. The time budget, direct event delivery and the
// search for faulted tasks all depend on this test.
bool ExecutionStepQueue::IsMainThread() { return engine::CurrentThreadId() == 1; }

// StartExecution does not use this or the three checks below; it gets the same kinds of answer
// from one StepGraph.
StepDependencyMap ExecutionStepQueue::CreateDependencyDict(const std::vector<ExecutionStep*>& executionSteps,
                                                           bool reverseDependency) {
    return detail::CreateDependencyDict(executionSteps, reverseDependency);
}

bool ExecutionStepQueue::HasCircularDependency(const StepDependencyMap& dependencyDict,
                                               std::vector<ExecutionStep*>& circularDependencySteps) {
    return detail::HasCircularDependency(dependencyDict, circularDependencySteps);
}

bool ExecutionStepQueue::HasMissingSteps(const std::vector<ExecutionStep*>& executionSteps,
                                         std::vector<ExecutionStep*>& missingExecutionSteps) {
    return detail::HasMissingSteps(executionSteps, missingExecutionSteps);
}

bool ExecutionStepQueue::HasMissingStepTypes(const std::vector<ExecutionStep*>& executionSteps,
                                             std::vector<StepType>& missingStepTypes) {
    return detail::HasMissingStepTypes(executionSteps, missingStepTypes);
}

// The pointer is copied under the lock, so the caller's arguments stay valid when the run ends.
// Null before the first run and once a run has finished.
std::shared_ptr<const ExecutionStepQueue::Args> ExecutionStepQueue::StartExecutionArgs() const {
    Lock lock(_executionsLock);
    return _startExecutionArgs;
}

// Unlike StartExecutionArgs, these stay after the run has finished, until the next start replaces
// them.
std::shared_ptr<const ExecutionStepQueue::Args> ExecutionStepQueue::LatestStartExecutionArgs() const {
    Lock lock(_executionsLock);
    return _latestStartExecutionArgs;
}

// ---- start of a run ------------------------------------------------------

void ExecutionStepQueue::StartExecution(Args startExecutionArgs, const RunnerFactory& makeRunner) {
    // Nothing of a run under way is changed before ValidateGraph has returned: bad input is logged
    // and refused, and a broken graph throws, while the earlier run goes on.
    if (GetObject().IsTemplate()) {
        engine::Log::Error("Execution queue is currently a prefab.");
        return;
    }
    // The list's copy and the graph in one walk over the steps.
    if (ExecutionSteps.empty()) {
        engine::Log::Error("No execution steps to run.");
        return;
    }
    // Built in the spare graph because the current one may still serve a run. The swap below makes
    // it current and leaves the old one to be reused by the next start.
    detail::StepGraph& graph = _spareGraph;
    detail::BuildStepGraph(ExecutionSteps, startExecutionArgs.RunReverseDependencyOrder, graph);
    if (graph.droppedSteps > 0)
        engine::Log::Error("Removed {0} null step(s) from {1}.", graph.droppedSteps, "ExecutionSteps");
    // Reached with a non-empty list when no usable entry was left in it.
    if (graph.listedAs.empty()) {
        engine::Log::Error("No execution steps to run.");
        return;
    }
    if (!ArgumentsAreValid(startExecutionArgs)) return;
    graph.LogNullDependencies();
    ValidateGraph(graph);

    // The arguments are moved out here, so the checks that read them come earlier. Shared and
    // const, they can be held by a pass on any thread without the lock.
    auto args = std::make_shared<const Args>(std::move(startExecutionArgs));
    {
        Lock lock(_executionsLock);
        _startExecutionArgs = args;
        _latestStartExecutionArgs = args;
    }
    {
        // Events of a previous run not yet delivered are dropped.
        Lock lock(_changedEventsLock);
        _pendingStepQueueStateChangedEvents = {};
        _pendingStepStateChangedEvents = {};
    }
    {
        Lock lock(_executionsLock);
        // Pool tasks of the previous run that have not begun never begin.
        if (_cancellationTokenSource) {
            _cancellationTokenSource->request_stop();
            _cancellationTokenSource.reset();
        }
        std::swap(_executionStepDependencies, _spareGraph);
        PrepareRun(args, makeRunner);
        // Pool tasks of the previous run that are still executing are no longer tracked, but the
        // entry pointer each one captured keeps the old Run block alive until it returns.
        _runningExecutionInfoToTasks = {};
        _cancellationTokenSource = std::make_unique<std::stop_source>();
        // When a run is restarted while the state is already Running, this raises no event.
        SetState(State::Running);
    }
    // The first pass runs now instead of waiting for the next Update.
    ProcessSteps(false);
}

// The run's entries, distinct steps and waiter lists, in a few flat arrays
// walked in list order: a list of thousands of steps then costs a handful of
// allocations, and the run reads little beyond the steps themselves.
void ExecutionStepQueue::PrepareRun(const std::shared_ptr<const Args>& args, const RunnerFactory& makeRunners) {
    // Expects the executions lock to be held and the new graph to be swapped in already.
    const detail::StepGraph& graph = _executionStepDependencies;
    detail::StepIndex previouslyCompleted;
    // The completed flags of the previous run are copied out first, because the assign below wipes
    // them.
    if (args->RunOnlyStepsRanInLastStartExecution) {
        previouslyCompleted.Reset(_runSteps.size());
        for (const RunStep& runStep : _runSteps)
            if (runStep.completed) previouslyCompleted.Insert(runStep.step, 0);
    }
    _runSteps.assign(graph.steps.size(), RunStep{});
    // In a rerun, if A and B completed last time and C did not, A and B start open and C starts as
    // completed, so nothing waits for C.
    for (std::size_t number = 0; number < graph.steps.size(); ++number) {
        RunStep& runStep = _runSteps[number];
        runStep.step = graph.steps[number];
        // Only what completed in the previous run runs again; the rest counts as done.
        if (args->RunOnlyStepsRanInLastStartExecution)
            runStep.completed = previouslyCompleted.Find(runStep.step) == detail::StepIndex::kAbsent;
    }

    _runningExecutions.clear();
    // Counts listed entries and not distinct steps: a step listed twice gets two entries and two
    // runners.
    std::size_t count = 0;
    for (std::uint32_t number : graph.listedAs)
        if (!_runSteps[number].completed) ++count;
    _readyMainThread.Reset(count);
    _readyBackgroundThread.Reset(count);
    // The previous run's block goes once nothing refers to it any more.
    _run = std::make_shared<Run>();
    Run& run = *_run;
    run.runners = makeRunners(count);
    // The vector must not grow once this method has returned, because running steps and the task
    // list hold pointers to its elements.
    run.entries.reserve(count);
    // The entries, each with the distinct steps it waits for (each waited
    // for once however often it is listed); then the waiters of each step,
    // one range each, in entry order.
    _waits.clear();
    for (std::size_t i = 0; i < graph.listedAs.size(); ++i) {
        detail::PrefetchAhead(
            i, graph.listedAs.size(),
            [&](std::size_t near) { detail::PrefetchLifeToken(*graph.steps[graph.listedAs[near]]); },
            [&](std::size_t far) { detail::PrefetchStep(graph.steps[graph.listedAs[far]]); });
        const std::uint32_t number = graph.listedAs[i];
        if (_runSteps[number].completed) continue;
        ExecutionStep* step = graph.steps[number];
        // Skipped steps take no position, so positions have no gaps and index the entries, the
        // runners and the ready queues alike.
        const auto position = static_cast<std::uint32_t>(run.entries.size());
        IExecutionStepRunner& runner = run.runners->At(position);
        runner.Initialize(*this, args->Metadata, *step);
        StepRun& entry = run.entries.emplace_back(engine::Ref<ExecutionStep>(step), runner, number);
        for (std::uint32_t dependency : graph.DependenciesOf(number)) {
            RunStep& runStep = _runSteps[dependency];
            // lastWaiter remembers the last entry that counted this dependency, so one listed
            // twice by the same entry is counted once. The plus one keeps position 0 apart from a
            // zero field.
            if (runStep.completed || runStep.lastWaiter == position + 1) continue;
            runStep.lastWaiter = position + 1;
            // For now waitersEnd is a plain count; the loop after this one turns the counts into
            // ranges.
            ++runStep.waitersEnd;
            ++entry.unmetDependencies;
            _waits.emplace_back(position, dependency);
        }
        // Its step's lines are at hand now; waiting for nothing, it is runnable.
        if (entry.unmetDependencies == 0) MarkReady(position);
    }
    // A running sum turns counts into ranges: counts 2, 0, 3 give begins 0, 2, 2 and a total of 5.
    // waitersEnd goes back to the begin and serves as the write cursor of the fill below, which
    // leaves it at the true ends 2, 2, 5.
    std::uint32_t next = 0;
    for (RunStep& runStep : _runSteps) {
        runStep.waitersBegin = next;
        next += runStep.waitersEnd;
        runStep.waitersEnd = runStep.waitersBegin;
    }
    _waiters.resize(next);
    for (const auto& [position, dependency] : _waits) _waiters[_runSteps[dependency].waitersEnd++] = position;

    // Counts the entries not yet started. If every step already counts as completed it is 0, and
    // the first pass finishes the run.
    _remainingCount = _run->entries.size();
}

bool ExecutionStepQueue::ArgumentsAreValid(const Args& args) const {
    if (args.MaxConcurrentMainThreadExecutions <= 0) {
        engine::Log::Error("MaxConcurrentMainThreadExecutions must be > 0");
        return false;
    }
    if (args.MaxConcurrentBackgroundThreadExecutions <= 0) {
        engine::Log::Error("MaxConcurrentBackgroundThreadExecutions must be > 0");
        return false;
    }
    // A budget of 0 is valid: the time is tested after a round, so each pass still does one round.
    // The value is not checked when releasing is off.
    if (args.ShouldReleaseMainThreadBetweenSteps && args.MainThreadExecutionSecondsBeforeReleasing < 0) {
        engine::Log::Error("MainThreadExecutionSecondsBeforeReleasing must be >= 0");
        return false;
    }
    return true;
}

void ExecutionStepQueue::ValidateGraph(const detail::StepGraph& graph) {
    std::vector<ExecutionStep*> cycle;
    // One throw ends the start, so a graph with several faults reports a cycle first, then missing
    // steps, then missing types.
    if (detail::FindCycle(graph, cycle))
        throw std::runtime_error("Circular dependency between steps: " + JoinSteps(cycle) + ".");
    if (!graph.missingSteps.empty())
        throw std::runtime_error("Dependency step(s) " + JoinSteps(graph.missingSteps) +
                                 " aren't listed in execution queue steps list.");
    if (!graph.missingStepTypes.empty())
        throw std::runtime_error("Queue steps doesn't included type dependencies: " +
                                 JoinTypes(graph.missingStepTypes));
}

// ---- scheduler pass --------------------------------------------------------

void ExecutionStepQueue::Update() { ProcessSteps(false); }

// One scheduler pass: deliver events, collect finished steps, start what is runnable, and repeat
// while something was started. Update, StartExecution and ResumeExecution ask for a full pass. A
// pool task asks for one with onlyBackgroundThread when it ends, so that pool steps it has freed
// start without waiting for a frame.
void ExecutionStepQueue::ProcessSteps(bool onlyBackgroundThread) {
    if (_stopping) return;
    InvokePendingEvents();

    if (CurrentState() == State::Pausing) {
        // Nothing new starts while pausing; the steps already running are collected until none is
        // left.
        ProcessCompletedSteps();
        Lock lock(_executionsLock);
        // A run whose last steps were collected just now stays Finished.
        if (CurrentState() == State::Pausing && _runningExecutions.empty()) SetState(State::Paused);
        return;
    }

    // The local pointer keeps the arguments alive if a handler starts another run during the pass.
    const auto args = LatestStartExecutionArgs();
    if (!args || CurrentState() != State::Running) return;
    // Only the main thread has a budget; pool threads never read the clock.
    const bool budgeted = IsMainThread() && args->ShouldReleaseMainThreadBetweenSteps;
    // With a budget of 0.010 s, a round that ends at 0.004 s may be followed by another, and one
    // that ends at 0.012 s ends the pass until the next Update. The clock is read between rounds,
    // so a single long step can overrun the budget.
    const double passStart = budgeted ? engine::Time::RealtimeSinceStartup() : 0.0;

    bool startedAny = false;
    do {
        ProcessCompletedSteps();
        startedAny = false;
        // Pool steps go first, up to their limit, so they work in parallel with the main-thread
        // step started after them.
        while (FindAndExecuteStep(Method::BackgroundThread, args->MaxConcurrentBackgroundThreadExecutions)) {
            startedAny = true;
            ProcessCompletedSteps();
        }
        if (!onlyBackgroundThread) {
            // At most one main-thread step per round: it runs inside this call, and its end may
            // free pool steps that the next round should start first.
            if (FindAndExecuteStep(Method::MainThread, args->MaxConcurrentMainThreadExecutions)) startedAny = true;
            ProcessCompletedSteps();
        }
        InvokePendingEvents();
    } while (startedAny && CurrentState() == State::Running &&
             (!budgeted ||
              engine::Time::RealtimeSinceStartup() - passStart < args->MainThreadExecutionSecondsBeforeReleasing));
}

// ---- starting steps --------------------------------------------------------

bool ExecutionStepQueue::FindAndExecuteStep(Method method, std::int32_t maxConcurrentExecutions) {
    // Returns true when an entry was taken from the ready queue, even if it was done without
    // running, so that the caller looks again. False means that the state, the limit or an empty
    // queue prevented a start.
    InfoPtr toStart;
    {
        Lock lock(_executionsLock);
        if (_stopping || CurrentState() != State::Running) return false;
        // A step holds its place until CollectStep removes it, not just until its call returns:
        // with a limit of 2 and two uncollected pool steps, a third has to wait.
        const auto inProgress = std::count_if(_runningExecutions.begin(), _runningExecutions.end(),
                                              [&](const InfoPtr& run) { return run->method == method; });
        if (inProgress >= maxConcurrentExecutions) return false;

        ReadyQueue& ready = ReadyFor(method);
        if (ready.Empty()) return false;
        const std::size_t position = ready.Top();
        ready.Pop();
        StepRun& entry = _run->entries[position];
        // Steps mostly start in list order: the ones a little further on come next.
        if (position + 2 * detail::kPrefetchAhead < _run->entries.size())
            detail::PrefetchStep(_run->entries[position + 2 * detail::kPrefetchAhead].info.StepRef());
        entry.started = true;
        // Counted down at the start and not at the end, so the test for a finished run must also
        // look at _runningExecutions.
        --_remainingCount;
        if (entry.info.ExecutionStepRunner().WillStartRunForStep()) {
            entry.method = method;
            // Points at the entry but shares ownership of the whole Run, so the entry survives a
            // restart that replaces _run.
            toStart = InfoPtr(_run, &entry);
            _runningExecutions.push_back(toStart);
        } else {
            // Not a step of this kind of run: done without running, and without events.
            MarkCompleted(entry.step);
        }
    }
    // Done after this method has released its lock, as a main-thread step runs to its return in
    // here and pool threads need the lock for their own passes.
    if (toStart) ExecuteStep(toStart, method);
    return true;
}

ExecutionStepQueue::ReadyQueue& ExecutionStepQueue::ReadyFor(Method method) {
    return method == Method::MainThread ? _readyMainThread : _readyBackgroundThread;
}

// Runnable: not started, and every step it waits for has completed. The
// thread kind is asked once, when the step becomes runnable.
void ExecutionStepQueue::MarkReady(std::size_t position) {
    ReadyFor(_run->entries[position].info.ExecutionStepRunner().ExecutionStartRunThread()).Push(position);
}

// Lowers the count of each entry that waits for the step and makes it ready when the count reaches
// 0. The early return matters for a step listed twice: if A completed twice, an entry waiting for
// A and B would become ready without B. The executions lock must be held.
void ExecutionStepQueue::MarkCompleted(std::uint32_t step) {
    RunStep& runStep = _runSteps[step];
    if (runStep.completed) return;
    runStep.completed = true;
    for (std::uint32_t i = runStep.waitersBegin; i < runStep.waitersEnd; ++i) {
        StepRun& waiter = _run->entries[_waiters[i]];
        if (--waiter.unmetDependencies == 0 && !waiter.started) MarkReady(_waiters[i]);
    }
}

void ExecutionStepQueue::ExecuteStep(const InfoPtr& run, Method method) {
    if (method == Method::MainThread) {
        try {
            StartAction(*run);
        } catch (...) {
            Lock lock(_executionsLock);
            // The exception goes on to the caller of the pass. The flag lets a later collection
            // remove the step, whose runner may not have reached Finished.
            run->failedOnMainThread = true;
            throw;
        }
        return;
    }

    {
        std::lock_guard work(_poolWorkMutex);
        // Counted before the task exists, so the destructor's wait covers it from the start;
        // TaskExecutionComplete takes it off again.
        ++_poolWorkInFlight;
    }
    std::shared_ptr<engine::PoolTask> task;
    {
        // Held until the task is recorded, so its own pass cannot collect the
        // step before the task is known.
        Lock lock(_executionsLock);
        const std::stop_token token =
            _cancellationTokenSource ? _cancellationTokenSource->get_token() : std::stop_token{};
        // The lambda holds its own copy of the entry pointer, which keeps the entry alive if the
        // queue moves on to another run.
        task = engine::ThreadPool::Shared().Run([this, run](std::stop_token) { StartAction(*run); }, token);
        _runningExecutionInfoToTasks.emplace_back(run.get(), task);
    }
    // Makes an inline continuation lower the count without a nested pass. The flag is per thread,
    // so a continuation on a pool thread still makes its pass.
    t_attachingContinuation = true;
    task->ContinueWith([this](engine::PoolTask&) { TaskExecutionComplete(); });
    t_attachingContinuation = false;
}

// Runs on the thread that executes the step. The thread id and start time are stored in the entry
// because CollectStep needs them for the closing event, and Executing is raised before the runner
// starts.
void ExecutionStepQueue::StartAction(StepRun& run) {
    const std::int32_t threadId = engine::CurrentThreadId();
    {
        Lock lock(_executionsLock);
        run.threadId = threadId;
    }
    StepClockReading startTime;
    {
        Lock lock(_timeLock);
        startTime = StepClockReading::Now();
        run.startTime = startTime;
    }
    RaiseStepStateChanged(StepStateChangedEventArgs(run.info.StepRef(), this,
                                                    StepStateChangedEventArgs::State::Executing, startTime, threadId));
    // May return before the step is done; the end is read from the runner's State in
    // ProcessCompletedSteps.
    run.info.ExecutionStepRunner().StartRun();
}

void ExecutionStepQueue::TaskExecutionComplete() {
    if (!t_attachingContinuation) {
        // An error that escaped from here would skip the count below and leave the destructor
        // waiting, so it is logged instead.
        try {
            ProcessSteps(true);
        } catch (const std::exception& error) {
            engine::Log::Error("{0} failed in a pool-thread pass: {1}", ToString(), error.what());
        } catch (...) {
            engine::Log::Error("{0} failed in a pool-thread pass.", ToString());
        }
    }
    // NOTE: the last touch of this queue; once the count is down it may be destroyed.
    std::lock_guard work(_poolWorkMutex);
    --_poolWorkInFlight;
    // Notified with the mutex still held, so the waiting destructor cannot go on and destroy the
    // condition variable during this call.
    _poolWorkEnded.notify_all();
}

// ---- collecting steps ------------------------------------------------------

void ExecutionStepQueue::ProcessCompletedSteps() {
    std::exception_ptr faultedError;
    {
        Lock lock(_executionsLock);
        const State state = CurrentState();
        // In the other states there is nothing to collect, and a finished run must not be finished
        // again.
        if (state != State::Running && state != State::Pausing) return;

        StepRun* faulted = nullptr;
        // Faults are looked for on the main thread alone, so the rethrow below does not end in the
        // catch of a pool-thread pass. One fault is taken per call; a later call finds the next.
        if (IsMainThread()) {
            for (const auto& [info, task] : _runningExecutionInfoToTasks) {
                if (task->IsFaulted()) {
                    faulted = info;
                    // Copied out now because CollectStep drops the task record.
                    faultedError = task->Exception();
                    break;
                }
            }
        }
        if (!_runningExecutions.empty()) {
            // A snapshot, as handlers called below may call back into the
            // queue; the outermost collection reuses one buffer, so a pass
            // allocates nothing.
            std::vector<InfoPtr> local;
            std::vector<InfoPtr>& running = _collecting ? local : _collectBuffer;
            struct Release {
                std::vector<InfoPtr>& buffer;
                bool& collecting;
                bool outermost;
                // Runs also when a handler throws, so the shared buffer is given back and no entry
                // is kept alive by it.
                ~Release() {
                    buffer.clear();
                    if (outermost) collecting = false;
                }
            } release{running, _collecting, !_collecting};
            // Set after the guard above has read the old value, so a nested call does not clear
            // the flag of the outer one.
            _collecting = true;
            running.assign(_runningExecutions.begin(), _runningExecutions.end());
            for (auto it = running.rbegin(); it != running.rend(); ++it) {
                const InfoPtr& run = *it;
                const bool failed = run.get() == faulted || run->failedOnMainThread;
                const auto runnerState = run->info.ExecutionStepRunner().State();
                if (failed || runnerState == ExecutionStepRunnerState::Finished) CollectStep(run, failed);
            }
        }
        // Finished needs both: no entry left to start and none still running. Failed steps have
        // been collected too, so a failure does not keep the run from finishing.
        if (_remainingCount == 0 && _runningExecutions.empty()) {
            SetState(State::Finished);
            _startExecutionArgs.reset();
        }
    }
    // Thrown after the lock is released and the other finished steps are collected. The failed
    // step is off the lists by now, so the next pass does not report it again.
    if (faultedError) std::rethrow_exception(faultedError);
}

void ExecutionStepQueue::CollectStep(const InfoPtr& run, bool failed) {
    auto position = std::find(_runningExecutions.begin(), _runningExecutions.end(), run);
    if (position == _runningExecutions.end()) return;  // a handler restarted the run meanwhile
    // Removed before the event goes out, so a handler that calls back into the queue does not
    // collect the same step twice.
    _runningExecutions.erase(position);
    // A failed step counts as completed too, so the steps waiting for it still get their turn.
    MarkCompleted(run->step);
    std::erase_if(_runningExecutionInfoToTasks, [&](const auto& entry) { return entry.first == run.get(); });

    StepClockReading startTime;
    StepClockReading finishTime;
    {
        Lock lock(_timeLock);
        finishTime = StepClockReading::Now();
        startTime = run->startTime;
    }
    RaiseStepStateChanged(StepStateChangedEventArgs(
        run->info.StepRef(), this,
        failed ? StepStateChangedEventArgs::State::FinishedWithException : StepStateChangedEventArgs::State::Finished,
        startTime, finishTime, run->threadId));
}

// ---- pause and resume ------------------------------------------------------

void ExecutionStepQueue::PauseExecution() {
    Lock lock(_executionsLock);
    if (CurrentState() != State::Running) {
        engine::Log::Error("Trying to pause {0} when not in {1} state.", ToString(),
                           Halvorn::Util::ToString(State::Running));
        return;
    }
    // Running steps are not interrupted. The queue stays in Pausing until a pass has collected
    // them, or goes straight to Paused if there are none.
    SetState(_runningExecutions.empty() ? State::Paused : State::Pausing);
}

void ExecutionStepQueue::ResumeExecution() {
    {
        Lock lock(_executionsLock);
        const State state = CurrentState();
        // Resuming out of Pausing works because the running steps were kept in their lists, so the
        // next pass goes on with them.
        if (state != State::Pausing && state != State::Paused) {
            engine::Log::Error("Trying to resume {0} when not in {1} or {2} states.", ToString(),
                               Halvorn::Util::ToString(State::Pausing), Halvorn::Util::ToString(State::Paused));
            return;
        }
        SetState(State::Running);
    }
    ProcessSteps(false);
}

// ---- events ----------------------------------------------------------------

void ExecutionStepQueue::SetState(State state) {
    // The mutex is recursive, so callers that already hold it can come through here.
    Lock lock(_executionsLock);
    if (CurrentState() == state) return;
    // Stored before the event is raised, so a handler that asks for the state sees the new one.
    _currentState.store(state, std::memory_order_release);
    RaiseStepQueueStateChanged(StepQueueStateChangedEventArgs(this, state, StepClockReading::Now()));
}

void ExecutionStepQueue::RaiseStepQueueStateChanged(StepQueueStateChangedEventArgs args) {
    // Handlers run on the main thread. There, events queued by pool threads are delivered before
    // this one; on a pool thread the event is queued until the main thread next delivers.
    if (IsMainThread()) {
        InvokePendingEvents();
        StepQueueStateChanged.Invoke(*this, args);
        return;
    }
    Lock lock(_changedEventsLock);
    _pendingStepQueueStateChangedEvents.push_back(std::move(args));
}

void ExecutionStepQueue::RaiseStepStateChanged(StepStateChangedEventArgs args) {
    if (IsMainThread()) {
        InvokePendingEvents();
        StepStateChanged.Invoke(*this, args);
        return;
    }
    Lock lock(_changedEventsLock);
    _pendingStepStateChangedEvents.push_back(std::move(args));
}

void ExecutionStepQueue::InvokePendingEvents() {
    if (!IsMainThread()) return;
    std::vector<StepStateChangedEventArgs> stepEvents;
    std::vector<StepQueueStateChangedEventArgs> queueEvents;
    {
        // The lists are swapped out so that handlers run without this lock and pool threads can go
        // on queuing. What they add meanwhile waits for the next call.
        Lock lock(_changedEventsLock);
        if (!_pendingStepStateChangedEvents.empty()) std::swap(stepEvents, _pendingStepStateChangedEvents);
        if (!_pendingStepQueueStateChangedEvents.empty()) std::swap(queueEvents, _pendingStepQueueStateChangedEvents);
    }
    // Step events go first, so a step's end is reported ahead of a queue change that followed it.
    // The order between the two lists is not recorded otherwise.
    for (const auto& args : stepEvents) StepStateChanged.Invoke(*this, args);
    for (const auto& args : queueEvents) StepQueueStateChanged.Invoke(*this, args);
}

// ---- teardown --------------------------------------------------------------

// The wait is left to the destructor: a handler may destroy the queue while
// the executions lock is held, and a pool-thread pass may be waiting for it.
void ExecutionStepQueue::OnDestroy() { CancelPoolWork(); }

void ExecutionStepQueue::CancelPoolWork() {
    // No new pass, and pool tasks not yet begun never begin.
    _stopping = true;
    Lock lock(_executionsLock);
    // Has no effect on a step that has begun, since the task's lambda ignores its stop token;
    // WaitForPoolWork waits for that one.
    if (_cancellationTokenSource) _cancellationTokenSource->request_stop();
}

void ExecutionStepQueue::WaitForPoolWork() {
    std::unique_lock work(_poolWorkMutex);
    // The count drops at the very end of TaskExecutionComplete, so this covers the closing pass of
    // each task as well as its step.
    _poolWorkEnded.wait(work, [&] { return _poolWorkInFlight == 0; });
}

}  // namespace Halvorn::Util

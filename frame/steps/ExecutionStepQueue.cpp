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

namespace Halvorn::Util {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

std::string JoinSteps(const std::vector<ExecutionStep*>& steps) {
    std::string text;
    for (auto* step : steps) {
        if (!text.empty()) text += ", ";
        text += step->ToString();
    }
    return text;
}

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

ExecutionStepQueue::~ExecutionStepQueue() {
    CancelPoolWork();
    WaitForPoolWork();
}

bool ExecutionStepQueue::IsMainThread() { return engine::CurrentThreadId() == 1; }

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

std::shared_ptr<const ExecutionStepQueue::Args> ExecutionStepQueue::StartExecutionArgs() const {
    Lock lock(_executionsLock);
    return _startExecutionArgs;
}

std::shared_ptr<const ExecutionStepQueue::Args> ExecutionStepQueue::LatestStartExecutionArgs() const {
    Lock lock(_executionsLock);
    return _latestStartExecutionArgs;
}

// ---- start of a run ------------------------------------------------------

void ExecutionStepQueue::StartExecution(Args startExecutionArgs, const RunnerFactory& makeRunner) {
    if (GetObject().IsTemplate()) {
        engine::Log::Error("Execution queue is currently a prefab.");
        return;
    }
    auto steps = RunStepList();
    if (!steps) return;
    if (!ArgumentsAreValid(startExecutionArgs)) return;

    auto dependencies = CreateDependencyDict(*steps, startExecutionArgs.RunReverseDependencyOrder);
    ValidateGraph(*steps, dependencies);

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
        Lock lock(_timeLock);
        _stepStartTime = {};
        _stepFinishTime = {};
        // Sized once per run, so no map grows (and rehashes) step by step.
        _stepStartTime.reserve(steps->size());
        _stepFinishTime.reserve(steps->size());
    }
    {
        Lock lock(_executionsLock);
        // Pool tasks of the previous run that have not begun never begin.
        if (_cancellationTokenSource) {
            _cancellationTokenSource->request_stop();
            _cancellationTokenSource.reset();
        }
        const auto previousCompleted = std::move(_completedSteps);
        _executionStepDependencies = std::move(dependencies);
        _completedSteps = {};
        _completedSteps.reserve(steps->size());
        _failedMainThreadSteps = {};
        if (args->RunOnlyStepsRanInLastStartExecution) {
            for (auto* step : *steps)
                if (!previousCompleted.contains(step)) _completedSteps.insert(step);
        }
        _runningExecutions = {};
        _remainingExecutions = {};
        _readyMainThread = {};
        _readyBackgroundThread = {};
        _waitersOf = {};
        _waitersOf.reserve(steps->size());
        _remainingExecutions.reserve(steps->size());
        for (auto* step : *steps) {
            if (_completedSteps.contains(step)) continue;
            auto runner = makeRunner();
            runner->Initialize(*this, args->Metadata, *step);
            RemainingExecution& entry = _remainingExecutions.emplace_back();
            entry.info = std::make_shared<ExecutionInfo>(engine::Ref<ExecutionStep>(step), std::move(runner));
            entry.position = _remainingExecutions.size() - 1;
            if (const auto* waitsFor = _executionStepDependencies.Find(step)) {
                for (auto it = waitsFor->begin(); it != waitsFor->end(); ++it) {
                    ExecutionStep* dependency = *it;
                    // Waited for once however often it is listed (lists are short).
                    if (_completedSteps.contains(dependency) || std::find(waitsFor->begin(), it, dependency) != it)
                        continue;
                    ++entry.unmetDependencies;
                    _waitersOf[dependency].push_back(entry.position);
                }
            }
        }
        _remainingCount = _remainingExecutions.size();
        for (auto& entry : _remainingExecutions)
            if (entry.unmetDependencies == 0) MarkReady(entry);
        _stepExecutionMethod = {};
        _stepExecutionThreadId = {};
        _stepExecutionMethod.reserve(steps->size());
        _stepExecutionThreadId.reserve(steps->size());
        _runningExecutionInfoToTasks = {};
        _cancellationTokenSource = std::make_unique<std::stop_source>();
        SetState(State::Running);
    }
    ProcessSteps(false);
}

std::optional<std::vector<ExecutionStep*>> ExecutionStepQueue::RunStepList() {
    if (ExecutionSteps.empty()) {
        engine::Log::Error("No execution steps to run.");
        return std::nullopt;
    }
    std::vector<ExecutionStep*> steps;
    int dropped = 0;
    for (const auto& entry : ExecutionSteps) {
        if (auto* step = entry.Get())
            steps.push_back(step);
        else
            ++dropped;
    }
    if (dropped > 0) engine::Log::Error("Removed {0} null step(s) from {1}.", dropped, "ExecutionSteps");
    if (steps.empty()) {
        engine::Log::Error("No execution steps to run.");
        return std::nullopt;
    }
    return steps;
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
    if (args.ShouldReleaseMainThreadBetweenSteps && args.MainThreadExecutionSecondsBeforeReleasing < 0) {
        engine::Log::Error("MainThreadExecutionSecondsBeforeReleasing must be >= 0");
        return false;
    }
    return true;
}

void ExecutionStepQueue::ValidateGraph(const std::vector<ExecutionStep*>& steps, const StepDependencyMap& map) {
    std::vector<ExecutionStep*> cycle;
    if (HasCircularDependency(map, cycle))
        throw std::runtime_error("Circular dependency between steps: " + JoinSteps(cycle) + ".");
    std::vector<ExecutionStep*> missing;
    if (HasMissingSteps(steps, missing))
        throw std::runtime_error("Dependency step(s) " + JoinSteps(missing) +
                                 " aren't listed in execution queue steps list.");
    std::vector<StepType> missingTypes;
    if (HasMissingStepTypes(steps, missingTypes))
        throw std::runtime_error("Queue steps doesn't included type dependencies: " + JoinTypes(missingTypes));
}

// ---- scheduler pass --------------------------------------------------------

void ExecutionStepQueue::Update() { ProcessSteps(false); }

void ExecutionStepQueue::ProcessSteps(bool onlyBackgroundThread) {
    if (_stopping) return;
    InvokePendingEvents();

    if (CurrentState() == State::Pausing) {
        ProcessCompletedSteps();
        Lock lock(_executionsLock);
        // A run whose last steps were collected just now stays Finished.
        if (CurrentState() == State::Pausing && _runningExecutions.empty()) SetState(State::Paused);
        return;
    }

    const auto args = LatestStartExecutionArgs();
    if (!args || CurrentState() != State::Running) return;
    // Only the main thread has a budget; pool threads never read the clock.
    const bool budgeted = IsMainThread() && args->ShouldReleaseMainThreadBetweenSteps;
    const double passStart = budgeted ? engine::Time::RealtimeSinceStartup() : 0.0;

    bool startedAny = false;
    do {
        ProcessCompletedSteps();
        startedAny = false;
        while (FindAndExecuteStep(Method::BackgroundThread, args->MaxConcurrentBackgroundThreadExecutions)) {
            startedAny = true;
            ProcessCompletedSteps();
        }
        if (!onlyBackgroundThread) {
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
    InfoPtr toStart;
    {
        Lock lock(_executionsLock);
        if (_stopping || CurrentState() != State::Running) return false;
        const auto inProgress =
            std::count_if(_runningExecutions.begin(), _runningExecutions.end(), [&](const InfoPtr& info) {
                auto it = _stepExecutionMethod.find(info->ExecutionStep());
                return it != _stepExecutionMethod.end() && it->second == method;
            });
        if (inProgress >= maxConcurrentExecutions) return false;

        ReadyQueue& ready = ReadyFor(method);
        if (ready.empty()) return false;
        RemainingExecution& entry = _remainingExecutions[ready.top()];
        ready.pop();
        entry.started = true;
        --_remainingCount;
        InfoPtr info = entry.info;
        if (info->ExecutionStepRunner().WillStartRunForStep()) {
            _runningExecutions.push_back(info);
            _stepExecutionMethod[info->ExecutionStep()] = method;
            toStart = std::move(info);
        } else {
            // Not a step of this kind of run: done without running, and without events.
            MarkCompleted(info->ExecutionStep());
        }
    }
    if (toStart) ExecuteStep(toStart, method);
    return true;
}

ExecutionStepQueue::ReadyQueue& ExecutionStepQueue::ReadyFor(Method method) {
    return method == Method::MainThread ? _readyMainThread : _readyBackgroundThread;
}

// Runnable: not started, and every step it waits for has completed. The
// thread kind is asked once, when the step becomes runnable.
void ExecutionStepQueue::MarkReady(RemainingExecution& entry) {
    ReadyFor(entry.info->ExecutionStepRunner().ExecutionStartRunThread()).push(entry.position);
}

void ExecutionStepQueue::MarkCompleted(ExecutionStep* step) {
    if (!_completedSteps.insert(step).second) return;
    if (auto waiters = _waitersOf.find(step); waiters != _waitersOf.end())
        for (std::size_t position : waiters->second) {
            RemainingExecution& waiter = _remainingExecutions[position];
            if (--waiter.unmetDependencies == 0 && !waiter.started) MarkReady(waiter);
        }
}

void ExecutionStepQueue::ExecuteStep(const InfoPtr& info, Method method) {
    if (method == Method::MainThread) {
        try {
            StartAction(*info);
        } catch (...) {
            Lock lock(_executionsLock);
            _failedMainThreadSteps.insert(info->ExecutionStep());
            throw;
        }
        return;
    }

    {
        std::lock_guard work(_poolWorkMutex);
        ++_poolWorkInFlight;
    }
    std::shared_ptr<engine::PoolTask> task;
    {
        // Held until the task is recorded, so its own pass cannot collect the
        // step before the task is known.
        Lock lock(_executionsLock);
        const std::stop_token token =
            _cancellationTokenSource ? _cancellationTokenSource->get_token() : std::stop_token{};
        task = engine::ThreadPool::Shared().Run([this, info](std::stop_token) { StartAction(*info); }, token);
        _runningExecutionInfoToTasks.emplace_back(info.get(), task);
    }
    t_attachingContinuation = true;
    task->ContinueWith([this](engine::PoolTask&) { TaskExecutionComplete(); });
    t_attachingContinuation = false;
}

void ExecutionStepQueue::StartAction(ExecutionInfo& info) {
    ExecutionStep* step = info.ExecutionStep();
    const std::int32_t threadId = engine::CurrentThreadId();
    {
        Lock lock(_executionsLock);
        _stepExecutionThreadId[step] = threadId;
    }
    StepClockReading startTime;
    {
        Lock lock(_timeLock);
        startTime = StepClockReading::Now();
        _stepStartTime[step] = startTime;
    }
    RaiseStepStateChanged(StepStateChangedEventArgs(info.StepRef(), this, StepStateChangedEventArgs::State::Executing,
                                                    startTime, threadId));
    info.ExecutionStepRunner().StartRun();
}

void ExecutionStepQueue::TaskExecutionComplete() {
    if (!t_attachingContinuation) {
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
    _poolWorkEnded.notify_all();
}

// ---- collecting steps ------------------------------------------------------

void ExecutionStepQueue::ProcessCompletedSteps() {
    std::exception_ptr faultedError;
    {
        Lock lock(_executionsLock);
        const State state = CurrentState();
        if (state != State::Running && state != State::Pausing) return;

        ExecutionInfo* faulted = nullptr;
        if (IsMainThread()) {
            for (const auto& [info, task] : _runningExecutionInfoToTasks) {
                if (task->IsFaulted()) {
                    faulted = info;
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
                ~Release() {
                    buffer.clear();
                    if (outermost) collecting = false;
                }
            } release{running, _collecting, !_collecting};
            _collecting = true;
            running.assign(_runningExecutions.begin(), _runningExecutions.end());
            for (auto it = running.rbegin(); it != running.rend(); ++it) {
                const InfoPtr& info = *it;
                const bool failed = info.get() == faulted || _failedMainThreadSteps.contains(info->ExecutionStep());
                const auto runnerState = info->ExecutionStepRunner().State();
                if (failed || runnerState == ExecutionStepRunnerState::Finished) CollectStep(info, failed);
            }
        }
        if (_remainingCount == 0 && _runningExecutions.empty()) {
            SetState(State::Finished);
            _startExecutionArgs.reset();
        }
    }
    if (faultedError) std::rethrow_exception(faultedError);
}

void ExecutionStepQueue::CollectStep(const InfoPtr& info, bool failed) {
    auto position = std::find(_runningExecutions.begin(), _runningExecutions.end(), info);
    if (position == _runningExecutions.end()) return;  // a handler restarted the run meanwhile
    ExecutionStep* step = info->ExecutionStep();
    _runningExecutions.erase(position);
    MarkCompleted(step);
    std::erase_if(_runningExecutionInfoToTasks, [&](const auto& entry) { return entry.first == info.get(); });

    StepClockReading startTime = StepClockReading::None();
    StepClockReading finishTime;
    {
        Lock lock(_timeLock);
        finishTime = StepClockReading::Now();
        _stepFinishTime[step] = finishTime;
        if (auto it = _stepStartTime.find(step); it != _stepStartTime.end()) startTime = it->second;
    }
    const auto thread = _stepExecutionThreadId.find(step);
    const std::int32_t threadId = thread == _stepExecutionThreadId.end() ? -1 : thread->second;
    RaiseStepStateChanged(StepStateChangedEventArgs(
        info->StepRef(), this,
        failed ? StepStateChangedEventArgs::State::FinishedWithException : StepStateChangedEventArgs::State::Finished,
        startTime, finishTime, threadId));
}

// ---- pause and resume ------------------------------------------------------

void ExecutionStepQueue::PauseExecution() {
    Lock lock(_executionsLock);
    if (CurrentState() != State::Running) {
        engine::Log::Error("Trying to pause {0} when not in {1} state.", ToString(),
                           Halvorn::Util::ToString(State::Running));
        return;
    }
    SetState(_runningExecutions.empty() ? State::Paused : State::Pausing);
}

void ExecutionStepQueue::ResumeExecution() {
    {
        Lock lock(_executionsLock);
        const State state = CurrentState();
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
    Lock lock(_executionsLock);
    if (CurrentState() == state) return;
    _currentState.store(state, std::memory_order_release);
    RaiseStepQueueStateChanged(StepQueueStateChangedEventArgs(this, state, StepClockReading::Now()));
}

void ExecutionStepQueue::RaiseStepQueueStateChanged(StepQueueStateChangedEventArgs args) {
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
        Lock lock(_changedEventsLock);
        if (!_pendingStepStateChangedEvents.empty()) std::swap(stepEvents, _pendingStepStateChangedEvents);
        if (!_pendingStepQueueStateChangedEvents.empty()) std::swap(queueEvents, _pendingStepQueueStateChangedEvents);
    }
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
    if (_cancellationTokenSource) _cancellationTokenSource->request_stop();
}

void ExecutionStepQueue::WaitForPoolWork() {
    std::unique_lock work(_poolWorkMutex);
    _poolWorkEnded.wait(work, [&] { return _poolWorkInFlight == 0; });
}

}  // namespace Halvorn::Util

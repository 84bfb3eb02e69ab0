#include "frame/lifecycle/ExecutionStepQueueManager.h"

#include <exception>

#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"

namespace Halvorn::Util {

void ExecutionStepQueueManager::ProcessActions() {
    while (_runningExecutionStepQueue || !_actionsQueue.empty()) {
        if (ExecutionStepQueue* running = _runningExecutionStepQueue.Get()) {
            const auto state = running->CurrentState();
            const bool stopped = state == ExecutionStepQueue::State::Paused && _waitingForQueueToStop;
            if (state != ExecutionStepQueue::State::Finished && !stopped) return;
            ReleaseRunningQueue();
        }
        if (_actionsQueue.empty()) continue;
        StartNextAction();
    }
    // A running queue destroyed meanwhile reads as null: nothing to wait for.
    _runningExecutionStepQueue = nullptr;
}

void ExecutionStepQueueManager::StartNextAction() {
    ExecutionStepQueueManagerAction action = std::move(_actionsQueue.front());
    std::function<void()> start = std::move(_startExecutionActionsList.front());
    _actionsQueue.erase(_actionsQueue.begin());
    _startExecutionActionsList.erase(_startExecutionActionsList.begin());
    _runningExecutionStepQueue = action.Queue;

    // Every accepted start publishes new run arguments before anything else
    // can happen (its Running handlers, its first pass); a refused one does not.
    ExecutionStepQueue* queue = action.Queue.Get();
    const auto before = queue ? queue->LatestStartExecutionArgs() : nullptr;
    const auto accepted = [&] {
        ExecutionStepQueue* live = action.Queue.Get();
        return live && live->LatestStartExecutionArgs() != before;
    };
    bool started = false;
    try {
        start();
        started = accepted();
    } catch (const std::exception& error) {
        // An error from a run that did start (a step, a state-change handler)
        // belongs to the engine, as any step error does; the run goes on at
        // the next frame.
        if (accepted()) throw;
        engine::Log::Error("{0}", error.what());
    }
    // A refused start (bad set-up logged by the queue, or an invalid step
    // graph) leaves the queue as it was, and it would never finish: let the
    // next run have its turn instead of waiting on it for ever.
    if (queue && !started) ReleaseRunningQueue();
}

void ExecutionStepQueueManager::ReleaseRunningQueue() {
    _runningExecutionStepQueue = nullptr;
    _waitingForQueueToStop = false;
}

void ExecutionStepQueueManager::StopRunningExecution() {
    ExecutionStepQueue* running = _runningExecutionStepQueue.Get();
    if (!running) {
        engine::Log::Error("No running queue to stop.");
        return;
    }
    if (running->CurrentState() == ExecutionStepQueue::State::Running) running->PauseExecution();
    if (running->CurrentState() == ExecutionStepQueue::State::Pausing) {
        // Released by a later processing, once the steps in progress are done.
        _waitingForQueueToStop = true;
        return;
    }
    ReleaseRunningQueue();
    ProcessActions();
}

void ExecutionStepQueueManager::InterruptRunningExecution() {
    ExecutionStepQueue* running = _runningExecutionStepQueue.Get();
    if (!running) {
        engine::Log::Error("No running queue to interrupt.");
        return;
    }
    running->PauseExecution();  // logs its own error when the queue is not Running
    ReleaseRunningQueue();
    ProcessActions();
}

void ExecutionStepQueueManager::RemoveEnqueuedStartExecution(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _actionsQueue.size()) {
        engine::Log::Error("{0} out of range of queued Start executions.", index);
        return;
    }
    _actionsQueue.erase(_actionsQueue.begin() + index);
    _startExecutionActionsList.erase(_startExecutionActionsList.begin() + index);
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<ExecutionStepQueueManager>("Halvorn.Util.ExecutionStepQueueManager");
}

}  // namespace Halvorn::Util

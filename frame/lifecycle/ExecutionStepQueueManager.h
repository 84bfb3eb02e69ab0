// Runs step-queue runs one at a time, first in, first out: a run handed over
// while another is in progress waits until that queue has finished. The
// lifecycle manager is its one user; the stop, interrupt and removal
// operations are there for tools and have no caller in the game.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "frame/lifecycle/ExecutionStepQueueManagerAction.h"
#include "frame/steps/ExecutionStepQueue.h"

namespace Halvorn::Util {

class ExecutionStepQueueManager : public engine::Component {
public:
    // Queues a run of `queue` with runners of type Runner; every caller asks to
    // process at once, which starts the run now when nothing else runs.
    template <class Runner>
    void EnqueueStartExecution(ExecutionStepQueue* queue, const StartExecutionArgs& startExecutionArgs,
                               bool attemptToRunQueueImmediately) {
        engine::Ref<ExecutionStepQueue> target(queue);
        _actionsQueue.push_back({target, startExecutionArgs});
        _startExecutionActionsList.push_back([target, startExecutionArgs] {
            if (ExecutionStepQueue* live = target.Get()) live->template StartExecution<Runner>(startExecutionArgs);
        });
        if (attemptToRunQueueImmediately) ProcessActions();
    }

    void StopRunningExecution();
    void InterruptRunningExecution();
    void RemoveEnqueuedStartExecution(int index);
    // The waiting runs, oldest first.
    std::vector<ExecutionStepQueueManagerAction> QueuedActions() const { return _actionsQueue; }

    // The queue whose run the manager waits on; null when idle.
    ExecutionStepQueue* RunningExecutionStepQueue() const { return _runningExecutionStepQueue.Get(); }
    bool WaitingForQueueToStop() const { return _waitingForQueueToStop; }

    void Update() override { ProcessActions(); }

private:
    void ProcessActions();
    void ReleaseRunningQueue();
    void StartNextAction();

    engine::Ref<ExecutionStepQueue> _runningExecutionStepQueue;
    bool _waitingForQueueToStop = false;
    std::vector<ExecutionStepQueueManagerAction> _actionsQueue;
    // Parallel to _actionsQueue: entry i starts entry i's run.
    std::vector<std::function<void()>> _startExecutionActionsList;
};

}  // namespace Halvorn::Util

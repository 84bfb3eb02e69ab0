/*
 * Logs the state changes of queues and their steps by subscribing to two events of each listed
 * queue. OnEnable keeps the queue reference and both tokens in _subscriptions, and OnDisable
 * unsubscribes with them. The handlers capture nothing; what they print comes from the sender and
 * the event arguments.
 */
#include "frame/steps/ExecutionQueueLogger.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"

namespace Halvorn::Util {

namespace {

// The run a change belongs to; the latest arguments outlive the run, so the
// Finished line still names it.
std::string RunName(const ExecutionStepQueue& queue) {
    // Null means that no run has been started yet, which gives an empty name. The local pointer
    // keeps the arguments alive while the name is copied.
    const auto args = queue.LatestStartExecutionArgs();
    return args ? args->Name : std::string();
}

}  // namespace

void ExecutionQueueLogger::OnEnable() {
    for (const auto& ref : Queues) {
        ExecutionStepQueue* queue = ref.Get();
        // Empty or destroyed entries are skipped, so _subscriptions can be shorter than Queues.
        if (!queue) continue;
        Subscription subscription{ref, 0, 0};
        subscription.queueToken =
            queue->StepQueueStateChanged.Add([](ExecutionStepQueue& sender, const StepQueueStateChangedEventArgs& e) {
                engine::Log::Info("Queue {0} run \"{1}\": {2}", sender.Name(), RunName(sender),
                                  Halvorn::Util::ToString(e.State));
            });
        subscription.stepToken =
            queue->StepStateChanged.Add([](ExecutionStepQueue& sender, const StepStateChangedEventArgs& e) {
                // Events raised on a pool thread are delivered later, and the step may be
                // destroyed by then; the line is logged all the same.
                const ExecutionStep* step = e.ExecutionStep.Get();
                engine::Log::Info("Step {0} of run \"{1}\": {2} (thread {3})", step ? step->StepName : "(destroyed)",
                                  RunName(sender), Halvorn::Util::ToString(e.StepState), e.ExecutionThread);
            });
        _subscriptions.push_back(subscription);
    }
}

void ExecutionQueueLogger::OnDisable() {
    for (const auto& subscription : _subscriptions) {
        // A queue destroyed in the meantime reads as null and is passed over.
        if (ExecutionStepQueue* queue = subscription.queue.Get()) {
            queue->StepQueueStateChanged.Remove(subscription.queueToken);
            queue->StepStateChanged.Remove(subscription.stepToken);
        }
    }
    // Emptied so that enabling again starts afresh and no token is removed twice.
    _subscriptions.clear();
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<ExecutionQueueLogger>("Halvorn.Util.ExecutionQueueLogger")
        .Field("Queues", &ExecutionQueueLogger::Queues);
}

}  // namespace Halvorn::Util

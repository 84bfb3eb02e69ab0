// Logs every state change of the listed queues and of their steps, one line
// each, so a run of the boot scene can be followed in the log. It stands in
// for the start-up telemetry and crash breadcrumbs until those observers
// exist.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/Event.h"
#include "frame/steps/ExecutionStepQueue.h"

namespace Halvorn::Util {

class ExecutionQueueLogger : public engine::Component {
public:
    std::vector<engine::Ref<ExecutionStepQueue>> Queues;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Subscription {
        engine::Ref<ExecutionStepQueue> queue;
        engine::EventToken queueToken;
        engine::EventToken stepToken;
    };
    std::vector<Subscription> _subscriptions;
};

}  // namespace Halvorn::Util

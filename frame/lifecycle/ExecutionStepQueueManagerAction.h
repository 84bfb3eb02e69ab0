// One waiting run of the queue manager: the queue and the arguments its run
// will be started with.
#pragma once

#include "engine/core/Object.h"
#include "frame/steps/ExecutionStepQueue.h"

namespace Halvorn::Util {

struct ExecutionStepQueueManagerAction {
    engine::Ref<ExecutionStepQueue> Queue;
    Halvorn::Util::StartExecutionArgs StartExecutionArgs;
};

}  // namespace Halvorn::Util

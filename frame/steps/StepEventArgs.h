// The data of the step queue's two events: a change of the queue's state, and
// a step that started or was collected. Both are raised on the main thread
// only; data made on a pool thread waits in the queue until then, so the step
// is held by a Ref that reads as null if it was destroyed meanwhile.
#pragma once

#include <chrono>
#include <cstdint>

#include "engine/core/Object.h"
#include "frame/steps/StepTypes.h"

namespace Halvorn::Util {

class ExecutionStep;
class ExecutionStepQueue;

using LocalDateTime = std::chrono::system_clock::time_point;

struct StepQueueStateChangedEventArgs {
    StepQueueStateChangedEventArgs(Halvorn::Util::ExecutionStepQueue* queue, ExecutionStepQueueState state,
                                   LocalDateTime time)
        : ExecutionStepQueue(queue), State(state), Time(time) {}

    Halvorn::Util::ExecutionStepQueue* ExecutionStepQueue;
    ExecutionStepQueueState State;
    LocalDateTime Time;
};

struct StepStateChangedEventArgs {
    enum class State : std::int32_t { Executing = 0, Finished = 1, FinishedWithException = 2 };

    // An Executing event: the step has no finish time yet.
    StepStateChangedEventArgs(engine::Ref<Halvorn::Util::ExecutionStep> step, Halvorn::Util::ExecutionStepQueue* queue,
                              State stepState, LocalDateTime startTime, std::int32_t executionThread)
        : StepStateChangedEventArgs(std::move(step), queue, stepState, startTime, LocalDateTime::min(),
                                    executionThread) {}
    StepStateChangedEventArgs(engine::Ref<Halvorn::Util::ExecutionStep> step, Halvorn::Util::ExecutionStepQueue* queue,
                              State stepState, LocalDateTime startTime, LocalDateTime finishTime,
                              std::int32_t executionThread)
        : ExecutionStep(std::move(step)),
          ExecutionStepQueue(queue),
          StepState(stepState),
          StartTime(startTime),
          FinishTime(finishTime),
          ExecutionThread(executionThread) {}

    engine::Ref<Halvorn::Util::ExecutionStep> ExecutionStep;
    Halvorn::Util::ExecutionStepQueue* ExecutionStepQueue;
    State StepState;
    LocalDateTime StartTime;
    // The minimum date-time in an Executing event.
    LocalDateTime FinishTime;
    // The thread that started the step (the main thread is 1); -1 when none was recorded.
    std::int32_t ExecutionThread;
};

std::string_view ToString(StepStateChangedEventArgs::State state);

}  // namespace Halvorn::Util

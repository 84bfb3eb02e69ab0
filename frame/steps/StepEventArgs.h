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
// Durations are differences of steady times: a wall-clock change during a
// run (a time sync at boot) cannot make them negative or huge.
using SteadyTimePoint = std::chrono::steady_clock::time_point;

// One moment read on both clocks.
struct StepClockReading {
    LocalDateTime Local;
    SteadyTimePoint Steady;

    static StepClockReading Now();
    // What an Executing event carries as its finish time.
    static StepClockReading None() { return {LocalDateTime::min(), SteadyTimePoint::min()}; }
};

struct StepQueueStateChangedEventArgs {
    StepQueueStateChangedEventArgs(Halvorn::Util::ExecutionStepQueue* queue, ExecutionStepQueueState state,
                                   StepClockReading time)
        : ExecutionStepQueue(queue), State(state), Time(time.Local), SteadyTime(time.Steady) {}

    Halvorn::Util::ExecutionStepQueue* ExecutionStepQueue;
    ExecutionStepQueueState State;
    LocalDateTime Time;
    SteadyTimePoint SteadyTime;
};

struct StepStateChangedEventArgs {
    enum class State : std::int32_t { Executing = 0, Finished = 1, FinishedWithException = 2 };

    // An Executing event: the step has no finish time yet.
    StepStateChangedEventArgs(engine::Ref<Halvorn::Util::ExecutionStep> step, Halvorn::Util::ExecutionStepQueue* queue,
                              State stepState, StepClockReading startTime, std::int32_t executionThread)
        : StepStateChangedEventArgs(std::move(step), queue, stepState, startTime, StepClockReading::None(),
                                    executionThread) {}
    StepStateChangedEventArgs(engine::Ref<Halvorn::Util::ExecutionStep> step, Halvorn::Util::ExecutionStepQueue* queue,
                              State stepState, StepClockReading startTime, StepClockReading finishTime,
                              std::int32_t executionThread)
        : ExecutionStep(std::move(step)),
          ExecutionStepQueue(queue),
          StepState(stepState),
          StartTime(startTime.Local),
          FinishTime(finishTime.Local),
          SteadyStartTime(startTime.Steady),
          SteadyFinishTime(finishTime.Steady),
          ExecutionThread(executionThread) {}

    engine::Ref<Halvorn::Util::ExecutionStep> ExecutionStep;
    Halvorn::Util::ExecutionStepQueue* ExecutionStepQueue;
    State StepState;
    LocalDateTime StartTime;
    // The minimum date-time in an Executing event.
    LocalDateTime FinishTime;
    // The same two moments on the steady clock (the minimum for no finish yet).
    SteadyTimePoint SteadyStartTime;
    SteadyTimePoint SteadyFinishTime;
    // The thread that started the step (the main thread is 1); -1 when none was recorded.
    std::int32_t ExecutionThread;
};

std::string_view ToString(StepStateChangedEventArgs::State state);

}  // namespace Halvorn::Util

/*
 * Turns the step library's enum values into fixed names and takes timestamps from the engine's
 * clocks. The ToString overloads share one pattern: a switch over the enumerators, with a fallback
 * after it. The views they return point at string literals, so callers may keep them without
 * copying.
 */
#include "frame/steps/StepTypes.h"

#include "engine/loop/Time.h"
#include "frame/steps/StepEventArgs.h"

namespace Halvorn::Util {

std::string_view ToString(ExecutionStepQueueState state) {
    switch (state) {
        case ExecutionStepQueueState::Ready:
            return "Ready";
        case ExecutionStepQueueState::Running:
            return "Running";
        case ExecutionStepQueueState::Pausing:
            return "Pausing";
        case ExecutionStepQueueState::Paused:
            return "Paused";
        case ExecutionStepQueueState::Finished:
            return "Finished";
    }
    // Reached only by a number outside the enumerators, such as 7 cast to the enum. A new
    // enumerator also ends here until it gets a case.
    return "Unknown";
}

std::string_view ToString(ExecutionStartRunThread thread) {
    switch (thread) {
        case ExecutionStartRunThread::MainThread:
            return "MainThread";
        case ExecutionStartRunThread::BackgroundThread:
            return "BackgroundThread";
    }
    return "Unknown";
}

std::string_view ToString(ExecutionStepRunnerState state) {
    switch (state) {
        case ExecutionStepRunnerState::Ready:
            return "Ready";
        case ExecutionStepRunnerState::Executing:
            return "Executing";
        case ExecutionStepRunnerState::Finished:
            return "Finished";
    }
    return "Unknown";
}

// Unlike the runner's states, these tell a step that threw from one that finished normally.
std::string_view ToString(StepStateChangedEventArgs::State state) {
    switch (state) {
        case StepStateChangedEventArgs::State::Executing:
            return "Executing";
        case StepStateChangedEventArgs::State::Finished:
            return "Finished";
        case StepStateChangedEventArgs::State::FinishedWithException:
            return "FinishedWithException";
    }
    return "Unknown";
}

// The clocks are read one after the other, local first, so the two values are close but not the
// same instant.
StepClockReading StepClockReading::Now() { return {engine::Time::Now(), engine::Time::SteadyNow()}; }

}  // namespace Halvorn::Util

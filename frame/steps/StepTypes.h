// The small shared vocabulary of the step queue: the states and thread kinds
// that the queue, its runners and its observers exchange, and the metadata
// dictionary through which steps hand each other results. The numbers are
// stored and compared as 32-bit integers; the names reach log lines and crash
// breadcrumbs, hence ToString.
#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Halvorn::Util {

// Seen from the queue as ExecutionStepQueue::State.
enum class ExecutionStepQueueState : std::int32_t { Ready = 0, Running = 1, Pausing = 2, Paused = 3, Finished = 4 };

enum class ExecutionStartRunThread : std::int32_t { MainThread = 0, BackgroundThread = 1 };

enum class ExecutionStepRunnerState : std::int32_t { Ready = 0, Executing = 1, Finished = 2 };

// Keyed by whatever the steps agree on; the lifecycle shares one dictionary
// among all its queues for the whole run of the application.
using ExecutionMetadata = std::unordered_map<std::string, std::any>;

std::string_view ToString(ExecutionStepQueueState state);
std::string_view ToString(ExecutionStartRunThread thread);
std::string_view ToString(ExecutionStepRunnerState state);

}  // namespace Halvorn::Util

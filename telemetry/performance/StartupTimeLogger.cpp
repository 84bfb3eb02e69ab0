/*
 * Turns the events of the start-up queue into analytics records. One handler, added on waking,
 * follows the queue's state; a second is added when a run begins, collects a duration for each
 * finished step and is removed when the run finishes. A non-zero step token marks a run in
 * progress, and both the begin and the finish path test it. The total comes from the queue's own
 * start and finish events, not from adding up the steps.
 */
#include "telemetry/performance/StartupTimeLogger.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"
#include "frame/Singleton.h"
#include "frame/lifecycle/LifeCycleManager.h"
#include "telemetry/analytics/AnalyticsManager.h"

using Halvorn::Util::ExecutionStepQueue;
using Halvorn::Util::LifeCycleManager;
using Halvorn::Util::StepQueueStateChangedEventArgs;
using Halvorn::Util::StepStateChangedEventArgs;

ENGINE_REGISTER_TYPES { engine::RegisterComponent<StartupTimeLogger>("StartupTimeLogger"); }

namespace {

float Milliseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<float, std::milli>(duration).count();
}

// Drops the namespace: "Halvorn::Util::ExecutionStep" becomes "ExecutionStep". The demangler
// allocates its result with malloc, hence the free deleter; if demangling fails, the raw type name
// is used.
std::string DemangledShortName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    std::string text = status == 0 && name ? name.get() : type.name();
    const auto colons = text.rfind("::");
    return colons == std::string::npos ? text : text.substr(colons + 2);
}

}  // namespace

std::string StartupTimeLogger::StepClassName(const Halvorn::Util::ExecutionStep& step) {
    if (const engine::TypeInfo* type = step.Type()) return type->shortName;
    // The step is polymorphic, so typeid gives its actual class, not the base class of the
    // reference.
    return DemangledShortName(typeid(step));
}

void StartupTimeLogger::Awake() {
    startupStepDurations.clear();
    // Asking for the instance when there is none would make a bare lifecycle
    // manager, and the scene's own would then refuse to run: no start at all.
    if (!LifeCycleManager::DoesInstanceExist()) {
        engine::Log::Error("StartupTimeLogger: there is no lifecycle manager; start-up is not timed");
        return;
    }
    ExecutionStepQueue* queue = LifeCycleManager::Instance()->StartupStepQueue.Get();
    if (!queue) {
        engine::Log::Error("StartupTimeLogger: the lifecycle manager has no start-up queue; start-up is not timed");
        return;
    }
    _startupQueue = queue;
    // The handler captures this logger by raw pointer, so OnDestroy must take it off the queue
    // before the logger goes.
    _queueToken = queue->StepQueueStateChanged.Add(
        [this](ExecutionStepQueue& sender, const StepQueueStateChangedEventArgs& args) {
            QueueStateChanged(sender, args);
        });
}

void StartupTimeLogger::OnDestroy() {
    if (auto* queue = _startupQueue.Get()) queue->StepQueueStateChanged.Remove(_queueToken);
    StopListeningToSteps();
}

void StartupTimeLogger::QueueStateChanged(ExecutionStepQueue& sender, const StepQueueStateChangedEventArgs& args) {
    const LifeCycleManager* lifecycle = LifeCycleManager::DoesInstanceExist() ? LifeCycleManager::Instance() : nullptr;
    // A backgrounding run returns here, before it can touch the times and steps already collected.
    if (lifecycle && lifecycle->IsExecutingBackgroundingQueue()) return;
    ExecutionStepQueue& queue = args.ExecutionStepQueue ? *args.ExecutionStepQueue : sender;
    if (args.State == ExecutionStepQueue::State::Running) {
        BeginRun(queue, args);
    } else if (args.State == ExecutionStepQueue::State::Finished) {
        FinishRun(args);
    }
}

void StartupTimeLogger::BeginRun(ExecutionStepQueue& queue, const StepQueueStateChangedEventArgs& args) {
    // Running again after a pause: the same run goes on, with its start time,
    // the steps timed so far and its one step handler.
    if (_stepToken != 0 && _timedQueue.Get() == &queue && _timedRun && _timedRun == queue.StartExecutionArgs()) return;
    // A different run that begins while one is still being timed replaces it; dropping the old
    // step handler first keeps a step from being recorded by two handlers.
    StopListeningToSteps();
    queueStartTime = args.Time;
    _queueStartSteadyTime = args.SteadyTime;
    startupStepDurations.clear();
    const LifeCycleManager* lifecycle = LifeCycleManager::DoesInstanceExist() ? LifeCycleManager::Instance() : nullptr;
    currentStartupType = lifecycle && lifecycle->IsExecutingResumeQueue() ? warm : cold;
    _timedQueue = &queue;
    // Shared ownership keeps these arguments alive, so a later run's cannot get the same address
    // and pass for this run in the pointer comparison above.
    _timedRun = queue.StartExecutionArgs();
    _stepToken = queue.StepStateChanged.Add(
        [this](ExecutionStepQueue& sender, const StepStateChangedEventArgs& step) { StepStateChanged(sender, step); });
}

void StartupTimeLogger::StepStateChanged(ExecutionStepQueue&, const StepStateChangedEventArgs& args) {
    if (args.StepState != StepStateChangedEventArgs::State::Finished) return;
    // A step destroyed before its event was delivered has no class left to name.
    const Halvorn::Util::ExecutionStep* step = args.ExecutionStep.Get();
    if (!step) return;
    std::string name = StepClassName(*step);
    const float milliseconds = Milliseconds(args.SteadyFinishTime - args.SteadyStartTime);
    // A class that finishes twice in a run keeps its first place but takes the later time: A 5 ms,
    // B 7 ms, A 9 ms is reported as A 9, B 7.
    auto entry = std::find_if(startupStepDurations.begin(), startupStepDurations.end(),
                              [&](const auto& pair) { return pair.first == name; });
    if (entry != startupStepDurations.end())
        entry->second = milliseconds;
    else
        startupStepDurations.emplace_back(std::move(name), milliseconds);
}

void StartupTimeLogger::FinishRun(const StepQueueStateChangedEventArgs& args) {
    // A Finished without a Running seen (a run that began before this logger woke) has nothing to report.
    if (_stepToken == 0) return;
    // A run begun at 2.0 s and finished at 3.5 s on the steady clock gives 1500.
    _startupDuration = Milliseconds(args.SteadyTime - _queueStartSteadyTime);
    // This zeroes the token, so a second Finished without a new Running stops at the test above
    // and is not reported again.
    StopListeningToSteps();
    LogStartupDuration();
    LogStartupStepDuration();
    startupStepDurations.clear();
    _startupDuration = 0;
}

void StartupTimeLogger::LogStartupDuration() {
    Halvorn::Util::Singleton<AnalyticsManager>::Instance()->RecordStartupCompletionTime(_startupDuration,
                                                                                        currentStartupType);
}

void StartupTimeLogger::LogStartupStepDuration() {
    AnalyticsManager& analytics = *Halvorn::Util::Singleton<AnalyticsManager>::Instance();
    for (const auto& [name, milliseconds] : startupStepDurations)
        analytics.RecordStartupStepCompletionTime(name, milliseconds, currentStartupType);
}

void StartupTimeLogger::StopListeningToSteps() {
    // The queue reference is empty between runs, so a repeated call, as from OnDestroy after a
    // finished run, removes nothing.
    if (auto* queue = _timedQueue.Get()) queue->StepStateChanged.Remove(_stepToken);
    _stepToken = 0;
    _timedQueue = nullptr;
    _timedRun.reset();
}

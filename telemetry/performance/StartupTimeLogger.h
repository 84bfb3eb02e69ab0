// Times the start-up queue (a cold start) and, when the same queue object
// also serves as the resume queue, every resume run (a warm start): the whole
// run and each step, keyed by the step's class, reported once the run has
// finished. Durations come from the steady times the queue's events carry, so
// a change of the wall clock during start-up (a time sync at boot) cannot
// spoil them. A run that is paused and resumed is one run.
//
// It subscribes to the lifecycle manager's start-up queue when it wakes, so
// it must wake before start-up begins: the boot scene has the lifecycle
// manager start on its first frame.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/Event.h"
#include "frame/steps/ExecutionStepQueue.h"
#include "frame/steps/StepEventArgs.h"

class StartupTimeLogger : public engine::Component {
public:
    static constexpr const char* cold = "cold";
    static constexpr const char* warm = "warm";

    void Awake() override;
    void OnDestroy() override;

    void QueueStateChanged(Halvorn::Util::ExecutionStepQueue& sender,
                           const Halvorn::Util::StepQueueStateChangedEventArgs& args);
    void StepStateChanged(Halvorn::Util::ExecutionStepQueue& sender,
                          const Halvorn::Util::StepStateChangedEventArgs& args);
    // The run's total, then one record per step class in first-seen order.
    void LogStartupDuration();
    void LogStartupStepDuration();

    // The class name a step is reported under.
    static std::string StepClassName(const Halvorn::Util::ExecutionStep& step);

private:
    void BeginRun(Halvorn::Util::ExecutionStepQueue& queue, const Halvorn::Util::StepQueueStateChangedEventArgs& args);
    void FinishRun(const Halvorn::Util::StepQueueStateChangedEventArgs& args);
    void StopListeningToSteps();

    // Class name -> milliseconds, in order of first insertion; a handful of
    // entries, so a list beats a map.
    std::vector<std::pair<std::string, float>> startupStepDurations;
    float _startupDuration = 0;
    Halvorn::Util::LocalDateTime queueStartTime;
    Halvorn::Util::SteadyTimePoint _queueStartSteadyTime;
    std::string currentStartupType;

    engine::Ref<Halvorn::Util::ExecutionStepQueue> _startupQueue;
    engine::EventToken _queueToken = 0;
    // The queue whose steps are being timed and the run they belong to.
    engine::Ref<Halvorn::Util::ExecutionStepQueue> _timedQueue;
    std::shared_ptr<const Halvorn::Util::StartExecutionArgs> _timedRun;
    engine::EventToken _stepToken = 0;
};

// Turns the application's start and its pause notifications into runs of the
// three lifecycle queues ("startup", "background", "resume"), all handed to
// the queue manager on the same object and sharing one metadata dictionary
// for the whole run of the application. Which steps each queue holds is scene
// data; this class only decides when each queue runs and with what limits.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/events/Event.h"
#include "frame/Singleton.h"
#include "frame/steps/ExecutionStepQueue.h"

namespace Halvorn::Util {

class ExecutionStepQueueManager;

class LifeCycleManager : public Singleton<LifeCycleManager> {
public:
    static constexpr std::string_view StartupExecutionName = "startup";
    static constexpr std::string_view BackgroundExecutionName = "background";
    static constexpr std::string_view ResumeExecutionName = "resume";

    // Scene data.
    bool StartUpOnAwake = false;
    engine::Ref<ExecutionStepQueue> StartupStepQueue;
    bool RunBackgroundQueueInReverse = false;
    engine::Ref<ExecutionStepQueue> BackgroundStepQueue;
    bool RunForegroundQueueInReverse = false;
    engine::Ref<ExecutionStepQueue> ForegroundStepQueue;

    // Raised before the background or resume run is handed over.
    engine::Event<> OnBackgrouding;
    engine::Event<> OnResuming;

    void Startup();

    bool IsExecutingStartupQueue() const { return DoesExecutingQueueHaveName(StartupExecutionName); }
    bool IsExecutingBackgroundingQueue() const { return DoesExecutingQueueHaveName(BackgroundExecutionName); }
    bool IsExecutingResumeQueue() const { return DoesExecutingQueueHaveName(ResumeExecutionName); }

    ExecutionStepQueueManager* QueueManager() const { return _executionStepQueueManager.Get(); }

    void Awake() override;
    void OnApplicationPause(bool paused) override;

    // What a failed start-up is reported under (engine::Application::ReportRunFailure).
    static constexpr const char* kStartupFailureKey = "startup";

private:
    bool DoesExecutingQueueHaveName(std::string_view queueName) const;
    void Background();
    void Resume();
    StartExecutionArgs MakeArgs(std::string_view name, bool reverse, bool releaseMainThread) const;

    engine::Ref<ExecutionStepQueueManager> _executionStepQueueManager;
    std::shared_ptr<ExecutionMetadata> _metadata;
    bool _calledStartup = false;
    bool _backgrounded = false;
    // A second manager in the scene is logged at wake and then does nothing.
    bool _inert = false;
};

}  // namespace Halvorn::Util

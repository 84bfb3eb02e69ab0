/*
 * Runs the application's lifecycle through the queue manager that Awake adds to this object, so
 * Awake has to come before the other calls. Startup goes through once and makes the metadata that
 * MakeArgs then puts into each later run. Pause notifications are reduced to real changes and sent
 * to Background or Resume, which raise their event first and hand over their queue second.
 * Start-up failures are reported under one key from the step handler, the catch block and the
 * final state check.
 */
#include "frame/lifecycle/LifeCycleManager.h"

#include <exception>
#include <memory>
#include <string>

#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/types/TypeRegistry.h"
#include "frame/lifecycle/ExecutionStepQueueManager.h"
#include "frame/steps/BackgroundStepRunner.h"
#include "frame/steps/ForegroundStepRunner.h"
#include "frame/steps/StartupStepRunner.h"

namespace Halvorn::Util {

namespace {

// A component without a type entry gets the name this class is registered under below.
std::string TypeNameOf(const engine::Component& component) {
    const auto* type = component.Type();
    return type ? type->fullName : std::string("Halvorn.Util.LifeCycleManager");
}

}  // namespace

void LifeCycleManager::Awake() {
    _executionStepQueueManager = GetObject().AddComponent<ExecutionStepQueueManager>();
    // This has to be asked before SetInstance, or the manager would find itself and report a
    // duplicate.
    if (DoesInstanceExist()) {
        engine::Log::Error("More than one instance of LifeCycleManager exists.");
        _inert = true;
        return;
    }
    // The instance is set before Startup because steps may already run inside the hand-over, and
    // they can look the manager up.
    SetInstance(this);
    GetObject().KeepAcrossSceneLoads();
    if (StartUpOnAwake) Startup();
}

void LifeCycleManager::Startup() {
    if (_calledStartup) {
        engine::Log::Error("Cannot Startup more than once.");
        return;
    }
    if (!StartupStepQueue) {
        engine::Log::Error("No {0} for {1} defined.", "StartupStepQueue", ToString());
        return;
    }
    // Set after the queue check, so a call refused for a missing queue can be repeated, but before
    // the hand-over, so a start that throws still counts as the one allowed call.
    _calledStartup = true;
    _metadata = std::make_shared<ExecutionMetadata>();
    // NOTE: a headless run ends with a failing status when start-up did not go
    // through (a step that failed, a queue that would not start); a window
    // plays on. The engine keeps the reason for the run's last line.
    ExecutionStepQueue* queue = StartupStepQueue.Get();
    // The flag lives on the heap because the handler stays on the queue after this method returns,
    // while the catch block below reads the same flag.
    auto stepFailed = std::make_shared<bool>(false);
    queue->StepStateChanged.Add([stepFailed](ExecutionStepQueue&, const StepStateChangedEventArgs& change) {
        // Only the first failure is reported: if step A fails and then step B, the report names A
        // and B is passed over.
        if (change.StepState != StepStateChangedEventArgs::State::FinishedWithException || *stepFailed) return;
        *stepFailed = true;
        // The event may carry no step, in which case a general wording stands in for the name.
        const std::string name = change.ExecutionStep ? change.ExecutionStep->StepName : std::string("a step");
        engine::Application::Get().ReportRunFailure(kStartupFailureKey, "start-up step " + name + " failed");
    });
    try {
        _executionStepQueueManager->EnqueueStartExecution<StartupStepRunner>(
            queue, MakeArgs(StartupExecutionName, false, true), true);
    } catch (...) {
        // A step's own failure raised out of the first pass is already told.
        if (!*stepFailed)
            engine::Application::Get().ReportRunFailure(
                kStartupFailureKey,
                "the start-up queue could not start: " + engine::DescribeException(std::current_exception()));
        // Reporting does not swallow the error; the caller of Startup still receives it.
        throw;
    }
    // A hand-over can return without an exception and still leave the queue in Ready, which is
    // taken as a refusal.
    if (queue->CurrentState() == ExecutionStepQueue::State::Ready)
        engine::Application::Get().ReportRunFailure(kStartupFailureKey, "the start-up queue refused to start");
}

void LifeCycleManager::OnApplicationPause(bool paused) {
    if (_inert) return;
    // Repeated notifications are dropped: true, true, false gives one Background and one Resume. A
    // first false is dropped too, since the flag starts as false.
    if (paused == _backgrounded) return;
    // Stored before the call, so an error thrown on by Background or Resume does not leave the old
    // state behind.
    _backgrounded = paused;
    if (paused)
        Background();
    else
        Resume();
}

void LifeCycleManager::Background() {
    engine::Log::Info("{0} Backgrounding.", TypeNameOf(*this));
    // A handler's error must not cost the hand-over; it goes on to the engine after.
    std::exception_ptr handlerError;
    try {
        OnBackgrouding.Invoke();
    } catch (...) {
        handlerError = std::current_exception();
    }
    // This tells whether Startup got past its own checks, not whether the start-up steps have
    // finished.
    if (!_calledStartup) {
        engine::Log::Error("Backgrounding called before Startup called.");
        engine::Application::Get().Quit();
    } else if (!BackgroundStepQueue) {
        engine::Log::Error("No {0} for {1} defined.", "BackgroundStepQueue", ToString());
    } else {
        // The background run does not release the main thread between steps, whereas the start-up
        // and resume runs do.
        _executionStepQueueManager->EnqueueStartExecution<BackgroundStepRunner>(
            BackgroundStepQueue.Get(), MakeArgs(BackgroundExecutionName, RunBackgroundQueueInReverse, false), true);
    }
    // Thrown again only now, after the hand-over has been made.
    if (handlerError) std::rethrow_exception(handlerError);
}

void LifeCycleManager::Resume() {
    engine::Log::Info("{0} Foregrounding.", TypeNameOf(*this));
    std::exception_ptr handlerError;
    try {
        OnResuming.Invoke();
    } catch (...) {
        handlerError = std::current_exception();
    }
    // Unlike backgrounding, resuming does not check that start-up was handed over.
    if (!ForegroundStepQueue) {
        engine::Log::Error("No {0} for {1} defined.", "ForegroundStepQueue", ToString());
    } else {
        _executionStepQueueManager->EnqueueStartExecution<ForegroundStepRunner>(
            ForegroundStepQueue.Get(), MakeArgs(ResumeExecutionName, RunForegroundQueueInReverse, true), true);
    }
    if (handlerError) std::rethrow_exception(handlerError);
}

// The metadata is the shared pointer from Startup, so the runs see each other's entries; it is
// null if Startup has not got that far. Start-up, for example, gets the name "startup", reverse
// false and release true.
StartExecutionArgs LifeCycleManager::MakeArgs(std::string_view name, bool reverse, bool releaseMainThread) const {
    StartExecutionArgs args{std::string(name)};
    args.Metadata = _metadata;
    args.RunReverseDependencyOrder = reverse;
    args.ShouldReleaseMainThreadBetweenSteps = releaseMainThread;
    return args;
}

// Looks only at the queue running now, so a run still waiting in the manager does not count. No
// manager, no running queue or no arguments all give false.
bool LifeCycleManager::DoesExecutingQueueHaveName(std::string_view queueName) const {
    const ExecutionStepQueueManager* manager = _executionStepQueueManager.Get();
    if (!manager) return false;
    const ExecutionStepQueue* running = manager->RunningExecutionStepQueue();
    if (!running) return false;
    const auto& args = running->StartExecutionArgs();
    return args && args->Name == queueName;
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<LifeCycleManager>("Halvorn.Util.LifeCycleManager")
        .Field("StartUpOnAwake", &LifeCycleManager::StartUpOnAwake)
        .Field("StartupStepQueue", &LifeCycleManager::StartupStepQueue)
        .Field("RunBackgroundQueueInReverse", &LifeCycleManager::RunBackgroundQueueInReverse)
        .Field("BackgroundStepQueue", &LifeCycleManager::BackgroundStepQueue)
        .Field("RunForegroundQueueInReverse", &LifeCycleManager::RunForegroundQueueInReverse)
        .Field("ForegroundStepQueue", &LifeCycleManager::ForegroundStepQueue);
}

}  // namespace Halvorn::Util

/*
 * Finds the key, starts the crash client and then attaches two handlers to the running queue, one
 * for step events and one for queue state changes. The order matters: the handlers are attached
 * only once the client reports itself started. They are free functions that use nothing but the
 * event they are given, so they do not depend on this step staying alive.
 */
#include "telemetry/reporting/CrashReporterStep.h"

#include <chrono>
#include <cstdlib>
#include <typeindex>

#include "engine/crash/CrashClient.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"
#include "frame/AppInterface.h"
#include "frame/config/GameConfig.h"
#include "frame/steps/ExecutionStepQueue.h"
#include "telemetry/reporting/BugsnagLauncher.h"

using Halvorn::Util::ExecutionStepQueue;
using Halvorn::Util::StepQueueStateChangedEventArgs;
using Halvorn::Util::StepStateChangedEventArgs;

// The header names this struct a friend, which lets the registration reach the private key field.
struct CrashReporterStepFields {
    static void Register() {
        engine::RegisterComponent<CrashReporterStep, Halvorn::Util::ExecutionStep>("CrashReporterStep")
            .Field("BugsnagAPIKey", &CrashReporterStep::BugsnagAPIKey);
    }
};

ENGINE_REGISTER_TYPES { CrashReporterStepFields::Register(); }

namespace {

// A class that is not in the type registry gives an empty name, and the breadcrumb is still left.
std::string StepTypeName(const Halvorn::Util::ExecutionStep& step) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find(std::type_index(typeid(step)));
    return type ? type->shortName : std::string();
}

void OnStepStateChanged(ExecutionStepQueue&, const StepStateChangedEventArgs& args) {
    // The reference may be empty; the breadcrumb then has the name "none" and an empty type.
    const Halvorn::Util::ExecutionStep* step = args.ExecutionStep.Get();
    // Our scene data cannot tell an absent name from an empty one; both are "none".
    const std::string name = step && !step->StepName.empty() ? step->StepName : "none";
    engine::crash::Metadata metadata{{"step_name", name},
                                     {"step_type", step ? StepTypeName(*step) : std::string()},
                                     {"state", std::string(Halvorn::Util::ToString(args.StepState))}};
    if (args.StepState == StepStateChangedEventArgs::State::Finished) {
        // The cast drops the fraction: a step of 2.9 ms is recorded as 2. Only a finished step
        // carries a duration.
        const auto duration = std::chrono::duration_cast<std::chrono::milliseconds>(args.FinishTime - args.StartTime);
        metadata.emplace_back("duration_milliseconds", std::to_string(duration.count()));
    }
    engine::crash::Client::LeaveBreadcrumb("ExecutionStep", std::move(metadata),
                                           engine::crash::BreadcrumbType::Process);
}

void OnStepQueueStateChanged(ExecutionStepQueue&, const StepQueueStateChangedEventArgs& args) {
    engine::crash::Client::LeaveBreadcrumb("StepQueue", {{"state", std::string(Halvorn::Util::ToString(args.State))}},
                                           engine::crash::BreadcrumbType::Process);
}

}  // namespace

void CrashReporterStep::StartupExecution(ExecutionStepQueue& executionStepQueue, Halvorn::Util::ExecutionMetadata*) {
    std::string key = BugsnagAPIKey;
    if (key.empty())
        if (const char* setting = std::getenv(ApiKeyVariable)) key = setting;
    // A variable that is set but empty counts as no key too, just like one that is not set.
    if (key.empty()) {
        engine::Log::Error("BugsnagAPIKey not specified for CrashReporterStep.");
        return;
    }
    const GameConfig* config = AppInterface::DoesInstanceExist() ? AppInterface::Instance()->Config : nullptr;
    // Without an application interface or a configuration the production flag is false, so the
    // reports are marked "development".
    Halvorn::Reporting::BugsnagLauncher::InitializeBugsnag(key, engine::Device::UniqueIdentifier(),
                                                           config && config->IsProduction);
    SetupBreadcrumbs(executionStepQueue);
}

// Nothing here checks whether the queue already has the handlers; each call adds both, so it
// belongs once per queue.
void CrashReporterStep::SetupBreadcrumbs(ExecutionStepQueue& executionStepQueue) {
    if (!Halvorn::Reporting::BugsnagLauncher::BugsnagEnabled()) return;
    // Made once and shared by every queue; never removed, so later runs of the
    // same queue object (resume, background) leave breadcrumbs too.
    static const auto stepHandler = OnStepStateChanged;
    static const auto queueHandler = OnStepQueueStateChanged;
    executionStepQueue.StepStateChanged.Add(stepHandler);
    executionStepQueue.StepQueueStateChanged.Add(queueHandler);
}

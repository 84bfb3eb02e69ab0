/*
 * Places the analytics manager at start-up and counts a session then and on each resume. The
 * resume path takes the manager from the singleton and relies on start-up having placed it.
 */
#include "telemetry/analytics/RecordSessionStep.h"

#include "engine/types/TypeRegistry.h"
#include "frame/Singleton.h"
#include "frame/steps/ManagerTemplate.h"
#include "telemetry/analytics/AnalyticsManager.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<RecordSessionStep, Halvorn::Util::ExecutionStep>("RecordSessionStep")
        .Field("AnalyticsTemplate", &RecordSessionStep::AnalyticsTemplate);
}

void RecordSessionStep::StartupExecution(Halvorn::Util::ExecutionStepQueue&, Halvorn::Util::ExecutionMetadata*) {
    auto& analytics =
        Halvorn::Util::InstantiateManager<AnalyticsManager>(AnalyticsTemplate, "AnalyticsManager", "RecordSessionStep");
    // Asked before RecordSession, which raises the counter from 0 and so ends the new-user state.
    if (analytics.IsNewUser()) analytics.RecordInstall();
    analytics.RecordSession();
}

void RecordSessionStep::ResumeExecution(Halvorn::Util::ExecutionStepQueue&, Halvorn::Util::ExecutionMetadata*) {
    Halvorn::Util::Singleton<AnalyticsManager>::Instance()->RecordSession();
}

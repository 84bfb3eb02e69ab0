/*
 * Passes the three application phases on to the performance logger, which one helper looks up anew
 * through the service locator on every call. The step therefore keeps no state, and a missing
 * logger ends the phase with an exception instead of a silently unmeasured session.
 */
#include "telemetry/performance/PerformanceLoggerStep.h"

#include <stdexcept>

#include "engine/types/TypeRegistry.h"
#include "frame/AppInterface.h"
#include "frame/menus/AppMenuManager.h"
#include "telemetry/performance/PerformanceLogger.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<PerformanceLoggerStep, Halvorn::Util::ExecutionStep>("PerformanceLoggerStep");
}

namespace {

PerformanceLogger& Logger() {
    PerformanceLogger* logger = AppInterface::Instance()->performanceLogger.Get();
    if (!logger)
        throw std::runtime_error("PerformanceLoggerStep needs the performance logger; ManagersSetupStep has not run");
    return *logger;
}

}  // namespace

void PerformanceLoggerStep::StartupExecution(Halvorn::Util::ExecutionStepQueue&, Halvorn::Util::ExecutionMetadata*) {
    PerformanceLogger& logger = Logger();
    logger.SetupNewSessionMonitoring();
    // Only start-up attaches the menu stack; a resume opens a session and leaves the stack as it
    // was set.
    logger.SetMenuManager(AppInterface::Instance()->AppMenuManager.Get());
}

void PerformanceLoggerStep::ResumeExecution(Halvorn::Util::ExecutionStepQueue&, Halvorn::Util::ExecutionMetadata*) {
    Logger().SetupNewSessionMonitoring();
}

void PerformanceLoggerStep::BackgroundExecution(Halvorn::Util::ExecutionStepQueue&, Halvorn::Util::ExecutionMetadata*) {
    Logger().LogPerformanceOnBackground();
}

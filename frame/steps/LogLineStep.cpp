/*
 * Writes the same configured line to the log at info level, whether the step is run at start-up,
 * on resume or on going to the background.
 */
#include "frame/steps/LogLineStep.h"

#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"

namespace Halvorn::Util {

// Line is passed as an argument, not as the format, so braces in it are printed as written.
void LogLineStep::StartupExecution(ExecutionStepQueue&, ExecutionMetadata*) { engine::Log::Info("{0}", Line); }

void LogLineStep::ResumeExecution(ExecutionStepQueue&, ExecutionMetadata*) { engine::Log::Info("{0}", Line); }

void LogLineStep::BackgroundExecution(ExecutionStepQueue&, ExecutionMetadata*) { engine::Log::Info("{0}", Line); }

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<LogLineStep, ExecutionStep>("Halvorn.Util.LogLineStep").Field("Line", &LogLineStep::Line);
}

}  // namespace Halvorn::Util

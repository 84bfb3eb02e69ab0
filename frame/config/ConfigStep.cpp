/*
 * Sets the frame pacing, creates the service locator and stores the chosen configuration in it,
 * all within one synchronous call.
 */
#include "frame/config/ConfigStep.h"

#include "engine/core/SceneObject.h"
#include "engine/loop/Application.h"
#include "engine/types/TypeRegistry.h"
#include "frame/AppInterface.h"
#include "frame/Singleton.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<ConfigStep, Halvorn::Util::ExecutionStep>("ConfigStep")
        .Field("UseDevelopmentConfig", &ConfigStep::UseDevelopmentConfig)
        .Field("DevelopmentGameConfig", &ConfigStep::DevelopmentGameConfig)
        .Field("ProductionGameConfig", &ConfigStep::ProductionGameConfig);
}

void ConfigStep::StartupExecution(Halvorn::Util::ExecutionStepQueue&, Halvorn::Util::ExecutionMetadata*) {
    engine::Application::Get().SetTargetFrameRate(30);
    engine::Application::Get().SetVSyncCount(0);
    // If a locator is already registered, CreateInstance logs an error and returns that one, so
    // the lines below then rename it and replace its Config.
    AppInterface* app = Halvorn::Util::Singleton<AppInterface>::CreateInstance();
    app->GetObject().SetName("AppInterface");
    // A configuration that cannot be read leaves Config null, with the reason in the log.
    app->Config = UseDevelopmentConfig ? DevelopmentGameConfig.Get() : ProductionGameConfig.Get();
}

#include "frame/loading/LoadingScreenStep.h"

#include "engine/types/TypeRegistry.h"
#include "frame/AppInterface.h"
#include "frame/loading/LoadingScreenManager.h"

void LoadingScreenStep::StartupExecution(Halvorn::Util::ExecutionStepQueue&, Halvorn::Util::ExecutionMetadata*) {
    // The configuration step has made the locator by now; a boot scene without
    // it gets one made lazily, which the locator itself reports.
    AppInterface* app = AppInterface::Instance();
    engine::SceneObject* object = engine::SceneObject::Create("LoadingScreenManager", &app->GetObject());
    auto* manager = object->AddComponent<LoadingScreenManager>();
    app->LoadingScreenManager = manager;
    manager->ShowLoadingScreen();
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<LoadingScreenStep, Halvorn::Util::ExecutionStep>("LoadingScreenStep");
}

#include "frame/loading/LoadingScreenStep.h"

#include "engine/types/TypeRegistry.h"
#include "frame/AppInterface.h"
#include "frame/loading/LoadingScreenManager.h"

void LoadingScreenStep::StartupExecution(Halvorn::Util::ExecutionStepQueue&, Halvorn::Util::ExecutionMetadata*) {
    // Without the locator (a boot scene without the configuration step) the manager stands at the root.
    AppInterface* app = AppInterface::DoesInstanceExist() ? AppInterface::Instance() : nullptr;
    engine::SceneObject* object =
        engine::SceneObject::Create("LoadingScreenManager", app ? &app->GetObject() : nullptr);
    auto* manager = object->AddComponent<LoadingScreenManager>();
    if (app) app->LoadingScreenManager = manager;
    manager->ShowLoadingScreen();
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<LoadingScreenStep, Halvorn::Util::ExecutionStep>("LoadingScreenStep");
}

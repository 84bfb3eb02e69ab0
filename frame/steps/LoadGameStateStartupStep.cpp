#include "frame/steps/LoadGameStateStartupStep.h"

#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/types/TypeRegistry.h"
#include "frame/AppInterface.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<LoadGameStateStartupStep, Halvorn::Util::ExecutionStep>("LoadGameStateStartupStep")
        .Field("SaveStateManagerTemplate", &LoadGameStateStartupStep::SaveStateManagerTemplate);
}

// A failure here throws: the queue records the step as failed, and nothing
// that reads saved progress may run on a player that was never loaded.
void LoadGameStateStartupStep::StartupExecution(Halvorn::Util::ExecutionStepQueue&, Halvorn::Util::ExecutionMetadata*) {
    // Made here, with its "not allowed" line, when the configuration step has not run yet.
    AppInterface& app = *AppInterface::Instance();
    const engine::Template* source = SaveStateManagerTemplate.Load();
    if (!source)
        throw std::runtime_error("LoadGameStateStartupStep: the save manager template '" +
                                 SaveStateManagerTemplate.path + "' could not be loaded");
    engine::SceneObject* object = engine::Instantiate(*source, &app.GetObject());
    if (!object) throw std::runtime_error("LoadGameStateStartupStep: the save manager template could not be placed");
    object->SetName("SaveStateManager");
    SaveStateManager* manager = object->GetComponentInChildren<SaveStateManager>(engine::Inactive::Include);
    if (!manager)
        throw std::runtime_error("LoadGameStateStartupStep: the template '" + SaveStateManagerTemplate.path +
                                 "' has no SaveStateManager");
    app.SaveStateManager = manager;
    _manager = manager;
    // NOTE: subscribed before the load starts; the load may finish inside LoadGame.
    _completionToken = manager->loadStateComplete.Add([this] { OnLoadStateComplete(); });
    manager->LoadGame();
}

void LoadGameStateStartupStep::OnLoadStateComplete() {
    if (_manager) _manager->loadStateComplete.Remove(_completionToken);
    _completed.store(true);
}

void LoadGameStateStartupStep::OnDestroy() {
    if (_manager) _manager->loadStateComplete.Remove(_completionToken);
}

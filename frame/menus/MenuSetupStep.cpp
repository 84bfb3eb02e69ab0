#include "frame/menus/MenuSetupStep.h"

#include <stdexcept>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/types/TypeRegistry.h"
#include "frame/AppInterface.h"
#include "frame/menus/AppMenuManager.h"
#include "frame/menus/TermsOfServiceMenu.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<MenuSetupStep, Halvorn::Util::ExecutionStep>("MenuSetupStep")
        .Field("AppMenuManagerTemplate", &MenuSetupStep::AppMenuManagerTemplate);
    engine::RegisterComponent<TermsOfServiceStep, Halvorn::Util::ExecutionStep>("TermsOfServiceStep");
}

// A template that cannot be placed throws: the queue records the step as
// failed, and no menu could be shown without the stack.
void MenuSetupStep::StartupExecution(Halvorn::Util::ExecutionStepQueue&, Halvorn::Util::ExecutionMetadata*) {
    engine::SceneObject* menuRoot = engine::SceneManager::FindObject(MenuRootName);
    if (!menuRoot) engine::Log::Error("Unable to find gameObject MenuRoot");
    AppInterface& app = *AppInterface::Instance();
    const engine::Template* source = AppMenuManagerTemplate.Load();
    if (!source)
        throw std::runtime_error("MenuSetupStep: the menu manager template '" + AppMenuManagerTemplate.path +
                                 "' could not be loaded");
    engine::SceneObject* object = engine::Instantiate(*source, &app.GetObject());
    if (!object) throw std::runtime_error("MenuSetupStep: the menu manager template could not be placed");
    object->SetName("AppMenuManager");
    auto* manager = object->GetComponentInChildren<AppMenuManager>(engine::Inactive::Include);
    if (!manager)
        throw std::runtime_error("MenuSetupStep: the template '" + AppMenuManagerTemplate.path +
                                 "' has no AppMenuManager");
    app.AppMenuManager = manager;
    manager->SetMenuParent(menuRoot);
}

void TermsOfServiceStep::StartupExecution(Halvorn::Util::ExecutionStepQueue&, Halvorn::Util::ExecutionMetadata*) {
    if (TermsOfServiceMenu::HasAcceptedTermsOfService()) return;
    AppMenuManager* menus = AppInterface::Instance()->AppMenuManager.Get();
    if (!menus) throw std::runtime_error("TermsOfServiceStep needs the menu stack; MenuSetupStep has not run");
    menus->ShowTermsOfServiceMenu();
}

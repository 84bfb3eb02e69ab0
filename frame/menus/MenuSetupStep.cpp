/*
 * Two start-up steps linked through AppInterface: the first creates the menu manager and stores it
 * there, the second reads it back to show the terms of service. The menu step must therefore run
 * first.
 */
#include "frame/menus/MenuSetupStep.h"

#include <stdexcept>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/types/TypeRegistry.h"
#include "frame/AppInterface.h"
#include "frame/menus/AppMenuManager.h"
#include "frame/menus/TermsOfServiceMenu.h"
#include "frame/steps/ManagerTemplate.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<MenuSetupStep, Halvorn::Util::ExecutionStep>("MenuSetupStep")
        .Field("AppMenuManagerTemplate", &MenuSetupStep::AppMenuManagerTemplate);
    engine::RegisterComponent<TermsOfServiceStep, Halvorn::Util::ExecutionStep>("TermsOfServiceStep");
}

void MenuSetupStep::StartupExecution(Halvorn::Util::ExecutionStepQueue&, Halvorn::Util::ExecutionMetadata*) {
    engine::SceneObject* menuRoot = engine::SceneManager::FindObject(MenuRootName);
    // Logged without stopping the start-up, since SetMenuParent accepts null and falls back to the
    // manager's own object.
    if (!menuRoot) engine::Log::Error("Unable to find gameObject MenuRoot");
    auto& manager =
        Halvorn::Util::InstantiateManager<AppMenuManager>(AppMenuManagerTemplate, "AppMenuManager", "MenuSetupStep");
    AppInterface::Instance()->AppMenuManager = &manager;
    manager.SetMenuParent(menuRoot);
}

void TermsOfServiceStep::StartupExecution(Halvorn::Util::ExecutionStepQueue&, Halvorn::Util::ExecutionMetadata*) {
    // Checked before the stack is looked up, so a player who has already accepted passes this step
    // even without a menu manager.
    if (TermsOfServiceMenu::HasAcceptedTermsOfService()) return;
    AppMenuManager* menus = AppInterface::Instance()->AppMenuManager.Get();
    if (!menus) throw std::runtime_error("TermsOfServiceStep needs the menu stack; MenuSetupStep has not run");
    menus->ShowTermsOfServiceMenu();
}

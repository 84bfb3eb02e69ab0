/*
 * Hides the loading screen on startup and on resume, shows it for background, and on startup also
 * registers a session with the save.
 */
#include "frame/steps/FinalizeStartupStep.h"

#include <stdexcept>

#include "data/save/SaveStateManager.h"
#include "engine/types/TypeRegistry.h"
#include "frame/AppInterface.h"
#include "frame/loading/LoadingScreenManager.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<FinalizeStartupStep, Halvorn::Util::ExecutionStep>("FinalizeStartupStep");
}

namespace {

// Looks the manager up on each call and throws on null, so callers use the reference unchecked.
LoadingScreenManager& LoadingScreen() {
    LoadingScreenManager* manager = AppInterface::Instance()->LoadingScreenManager.Get();
    if (!manager)
        throw std::runtime_error("FinalizeStartupStep needs the loading screen; LoadingScreenStep has not run");
    return *manager;
}

}  // namespace

// The screen is hidden before the save is looked up, so a missing save throws with the screen
// already hidden and no session registered.
void FinalizeStartupStep::StartupExecution(Halvorn::Util::ExecutionStepQueue&, Halvorn::Util::ExecutionMetadata*) {
    LoadingScreen().HideLoadingScreen();
    SaveStateManager* save = AppInterface::Instance()->SaveStateManager.Get();
    if (!save) throw std::runtime_error("FinalizeStartupStep needs the save; LoadGameStateStartupStep has not run");
    save->RegisterSession();
}

// Registers no session, so unlike startup it needs no save.
void FinalizeStartupStep::ResumeExecution(Halvorn::Util::ExecutionStepQueue&, Halvorn::Util::ExecutionMetadata*) {
    LoadingScreen().HideLoadingScreen();
}

// ResumeExecution is the counterpart that hides the screen again.
void FinalizeStartupStep::BackgroundExecution(Halvorn::Util::ExecutionStepQueue&, Halvorn::Util::ExecutionMetadata*) {
    LoadingScreen().ShowLoadingScreen();
}

/*
 * Makes the view when the count leaves zero and destroys it when the count returns there.
 */
#include "frame/loading/LoadingScreenManager.h"

#include "engine/log/Log.h"
#include "engine/scene/Template.h"
#include "engine/types/TypeRegistry.h"

void LoadingScreenManager::ShowLoadingScreen() {
    if (_loadingScreenCounter == 0) {
        const engine::Template* view = engine::Templates::LoadResource(LoadingScreenPath);
        _currentLoadingScreen = view ? engine::Instantiate(*view, nullptr) : nullptr;
    }
    // Counted even when no view could be made, so shows and hides still pair up: two shows and two
    // hides give 1, 2, 1, 0.
    ++_loadingScreenCounter;
}

void LoadingScreenManager::HideLoadingScreen() {
    // Raised before the count changes, so listeners still find the view up.
    if (!OnLoadingScreenDismissed.Empty()) OnLoadingScreenDismissed.Invoke();
    if (_loadingScreenCounter == 0) {
        engine::Log::Error("Trying to hide Loading Screen when one isn't shown");
        return;
    }
    --_loadingScreenCounter;
    if (_loadingScreenCounter == 0) {
        if (auto* view = _currentLoadingScreen.Get()) engine::Destroy(view);
        _currentLoadingScreen = nullptr;
    }
}

ENGINE_REGISTER_TYPES { engine::RegisterComponent<LoadingScreenManager>("LoadingScreenManager"); }

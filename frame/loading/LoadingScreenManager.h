// Counted show and hide of the one full-screen loading view: the first show
// puts the view up, the hide that matches the last show takes it down, and
// every hide request tells the game (OnLoadingScreenDismissed), shown or not.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/events/Event.h"

class LoadingScreenManager : public engine::Component {
public:
    static constexpr const char* LoadingScreenPath = "Prefabs/LoadingScreens/LoadingScreen";
    static inline engine::Event<> OnLoadingScreenDismissed;

    void ShowLoadingScreen();
    void HideLoadingScreen();

    std::int32_t Counter() const { return _loadingScreenCounter; }
    engine::SceneObject* CurrentLoadingScreen() const { return _currentLoadingScreen.Get(); }

private:
    std::int32_t _loadingScreenCounter = 0;
    engine::Ref<engine::SceneObject> _currentLoadingScreen;
};

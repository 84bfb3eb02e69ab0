// The base of the level scene: the stack of its popups and of the black panels
// that darken the level under them. So far only what the switch to and from
// the meta game needs: the panel stack, which the meta game's refill-lives
// menu pushes over a level, and the back key's way into the scene.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"

namespace Cobbleton::Core {

class BaseScene : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> currentPanels;

    // Opens the popup template at `popupName` over a black panel; the popups
    // themselves come with the level's flow, until then nothing opens.
    template <class T>
    void OpenPopup(const std::string& popupName, std::function<void(T*)> onOpened, bool darkenBackground);

    void PushBlackPanel();
    void PopBlackPanel();
    virtual void HandleAndroidBackButton() {}
};

template <class T>
void BaseScene::OpenPopup(const std::string& popupName, std::function<void(T*)>, bool) {
    engine::Log::Warning("The level cannot open {0} yet", popupName);
}

}  // namespace Cobbleton::Core

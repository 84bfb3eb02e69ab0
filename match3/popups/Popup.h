// The base of every popup of a level: raised events when it first shows and
// when it closes, and the close itself, which takes the popup's entry and
// panel off its scene's stacks and lets its "Close" animation play before the
// object goes. Which popups the back key may close is each kind's answer.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/tasks/Coroutine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/PersistentCall.h"

namespace Cobbleton::Core {

class BaseScene;

class Popup : public engine::Component {
public:
    // How long the "Close" animation may play before the object goes.
    static constexpr double CloseAnimationSeconds = 0.5;

    engine::Ref<BaseScene> parentScene;
    engine::Event<> onOpen;
    engine::Event<> onClose;
    std::vector<engine::ui::PersistentCall> onOpenCalls;   // scene data "onOpen"
    std::vector<engine::ui::PersistentCall> onCloseCalls;  // scene data "onClose"
    engine::Ref<engine::ui::Animator> animator;

    virtual bool ValidForAndroidBackButton() const { return false; }
    void Awake() override;
    void Start() override;
    virtual engine::Coroutine DestroyPopup();

    // A second close of a popup already closing does nothing: its close
    // listeners must not run twice, nor take another popup's entry.
    void Close();
    bool Closing() const { return _closing; }

private:
    bool _closing = false;
};

}  // namespace Cobbleton::Core

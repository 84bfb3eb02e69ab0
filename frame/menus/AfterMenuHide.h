// Placed on the hide states of menu animations: when the animator leaves such
// a state, the menus waiting for their hide animation to end are told.
#pragma once

#include <string>

#include "engine/events/Event.h"
#include "engine/ui/StateMachineBehaviour.h"

class AfterMenuHide : public engine::ui::StateMachineBehaviour {
public:
    using HideMenu = engine::Event<>;
    static inline HideMenu menuHideAnimationComplete;

    void OnStateExit(engine::ui::Animator& animator, const std::string& state) override;
};

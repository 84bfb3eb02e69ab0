// The invitation to play the next puzzle level, opened when a task cannot be
// paid for. It plays its show and hide animations; once hidden it either
// enters the level (play) or tells the HUD it was dismissed.
#pragma once

#include "engine/core/Object.h"
#include "engine/events/Event.h"
#include "engine/ui/Animator.h"
#include "frame/menus/DefaultMenu.h"

class Match3Popup : public DefaultMenu {
public:
    static inline engine::Event<> OnMatch3PopupDismissed;

    bool shouldPlay = false;

    void Awake() override;
    void MenuDidBecomeTopMenu() override;
    bool HandleAndroidBackNavigation() override;
    void OnDestroy() override;

    void Close();
    void Play();

private:
    void OnHidden();
    void StopWaitingForHide();

    engine::Ref<engine::ui::Animator> _animator;
    engine::EventToken _hiddenToken = 0;
};

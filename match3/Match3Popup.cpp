/*
 * Splits closing into two steps joined by an event: Close and Play only start the hide animation,
 * and OnHidden does the real closing once AfterMenuHide reports the end. shouldPlay carries the
 * player's choice from the first step to the second.
 */
#include "match3/Match3Popup.h"

#include "engine/core/SceneObject.h"
#include "engine/types/TypeRegistry.h"
#include "engine/ui/Methods.h"
#include "frame/menus/AfterMenuHide.h"
#include "match3/GameSwitchManager.h"

namespace {
constexpr const char* kShownFlag = "Popup_how to play_shown";
}

void Match3Popup::Awake() { _animator = GetObject().GetComponentInChildren<engine::ui::Animator>(); }

void Match3Popup::MenuDidBecomeTopMenu() {
    DefaultMenu::MenuDidBecomeTopMenu();
    if (_animator) _animator->SetBool(kShownFlag, true);
    // The menu can become the top one again while still listening; the token check keeps it to one
    // listener.
    if (!_hiddenToken) _hiddenToken = AfterMenuHide::menuHideAnimationComplete.Add([this] { OnHidden(); });
}

bool Match3Popup::HandleAndroidBackNavigation() {
    if (!closeMenuOnAndroidBackButton) return false;
    Close();
    return true;
}

void Match3Popup::Close() {
    // A plain dismissal is reported at once. After Play the outcome is still open, so OnHidden
    // reports it if the switch is refused.
    if (!shouldPlay) OnMatch3PopupDismissed.Invoke();
    if (_animator) {
        _animator->SetBool(kShownFlag, false);
        return;
    }
    // Without a hide animation nothing would ever say it ended.
    OnHidden();
}

void Match3Popup::Play() {
    shouldPlay = true;
    Close();
}

void Match3Popup::OnHidden() {
    StopWaitingForHide();
    // Read before CloseMenu, so that nothing after that call needs a member of the closed menu.
    const bool play = shouldPlay;
    CloseMenu();
    if (play &&
        !GameSwitchManager::instance().TransitGame(GameSwitchManager::TransitType::TransitFromSupergameToMatch3))
        OnMatch3PopupDismissed.Invoke();
}

void Match3Popup::StopWaitingForHide() {
    AfterMenuHide::menuHideAnimationComplete.Remove(_hiddenToken);
    _hiddenToken = 0;
}

void Match3Popup::OnDestroy() { StopWaitingForHide(); }

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<Match3Popup, DefaultMenu>("Match3Popup").Field("shouldPlay", &Match3Popup::shouldPlay);
    engine::ui::RegisterMethods<Match3Popup>().Method("Close", &Match3Popup::Close).Method("Play", &Match3Popup::Play);
}

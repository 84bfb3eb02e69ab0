/*
 * Gives popups their shared life cycle: opening runs the open callbacks, and closing runs the
 * close callbacks, reports to the parent scene and destroys the object, after a delay when it has
 * an animator.
 */
#include "match3/popups/Popup.h"

#include "match3/scenes/BaseScene.h"

namespace Cobbleton::Core {

void Popup::Awake() { animator = GetObject().GetComponent<engine::ui::Animator>(); }

void Popup::Start() {
    engine::ui::InvokeCalls(onOpenCalls, ToString());
    onOpen.Invoke();
}

void Popup::Close() {
    // A second call during the close animation must not run the callbacks or the scene's
    // ClosePopup again.
    if (_closing) return;
    _closing = true;
    engine::ui::InvokeCalls(onCloseCalls, ToString());
    onClose.Invoke();
    if (parentScene) parentScene->ClosePopup(GetObject());
    if (animator) {
        if (animator->HasState("Close")) animator->Play("Close");
        // The delay applies to any popup with an animator, even one that has no "Close" state to
        // play.
        StartCoroutine(DestroyPopup());
        return;
    }
    engine::Destroy(&GetObject());
}

engine::Coroutine Popup::DestroyPopup() {
    co_await engine::WaitForSeconds{CloseAnimationSeconds};
    engine::Destroy(&GetObject());
}

}  // namespace Cobbleton::Core

/*
 * Starts a timer when the popup starts and closes the popup through the ordinary Close once
 * ShowSeconds have passed, so its listeners and panel are handled as for any other close.
 */
#include "match3/popups/SpecialCandiesAwardPopup.h"

namespace Cobbleton::Game::Popups {

void SpecialCandiesAwardPopup::Start() {
    Popup::Start();
    StartCoroutine(CloseLater());
}

engine::Coroutine SpecialCandiesAwardPopup::CloseLater() {
    co_await engine::WaitForSeconds{ShowSeconds};
    Close();
}

}  // namespace Cobbleton::Game::Popups

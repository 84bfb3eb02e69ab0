// The banner over the end-of-level award; it closes itself.
#pragma once

#include "match3/popups/Popup.h"

namespace Cobbleton::Game::Popups {

class SpecialCandiesAwardPopup : public Core::Popup {
public:
    static constexpr double ShowSeconds = 1.5;

    void Start() override;

private:
    engine::Coroutine CloseLater();
};

}  // namespace Cobbleton::Game::Popups

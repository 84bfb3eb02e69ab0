// "Leave the level?": resume, or leave at the cost of a life.
#pragma once

#include "match3/popups/Popup.h"

namespace Cobbleton::Game::Popups {

class ExitGamePopup : public Core::Popup {
public:
    bool ValidForAndroidBackButton() const override { return true; }
    void CloseAndResume();
    void Exit();
};

}  // namespace Cobbleton::Game::Popups

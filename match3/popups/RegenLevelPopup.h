// Shown while the board regenerates a level that has no move left: its text
// cycles through one to three dots. The board opens and closes it; it has no
// buttons and does not take the back key.
#pragma once

#include <string>

#include "engine/ui/Text.h"
#include "match3/popups/Popup.h"

namespace Cobbleton::Game::Popups {

class RegenLevelPopup : public Core::Popup {
public:
    static constexpr float SecondsPerTurn = 0.4f;
    static constexpr int MaxTurns = 100;

    engine::Ref<engine::ui::Text> text;

    void Start() override;
    // The text of turn `turn`, counting from 0: one, two, three dots, again.
    static std::string TextOfTurn(int turn);

private:
    engine::Coroutine AnimateText();
};

}  // namespace Cobbleton::Game::Popups

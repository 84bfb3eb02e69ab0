// Shown while the board regenerates a level that has no move left: its text
// cycles through one to three dots. The board opens and closes it; the popup
// itself has no buttons and cannot be left with the back key.
// NOTE: a stand-in until the level's popup family lands; it then derives
// from the popup base and keeps only the text animation below.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/tasks/Coroutine.h"
#include "engine/ui/Text.h"

namespace Cobbleton::Game::Popups {

class RegenLevelPopup : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;

    void Start() override;
    bool ValidForAndroidBackButton() const { return false; }

    // The text of turn `turn`, counting from 0: one, two, three dots, again.
    static std::string TextOfTurn(int turn);
    static constexpr int MaxTurns = 100;
    static constexpr float SecondsPerTurn = 0.4f;

private:
    engine::Coroutine AnimateText();
};

}  // namespace Cobbleton::Game::Popups

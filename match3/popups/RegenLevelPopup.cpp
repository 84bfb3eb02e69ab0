/*
 * Runs the dot animation as a coroutine that Start launches and that rewrites the label on a fixed
 * beat, with TextOfTurn working out each text from the turn number alone.
 */
#include "match3/popups/RegenLevelPopup.h"

namespace Cobbleton::Game::Popups {

// The turn must not be negative, or the dot count could fall below one. Turn 4 gives 4 % 3 + 1 = 2
// dots.
std::string RegenLevelPopup::TextOfTurn(int turn) {
    return "Regenerating level" + std::string(static_cast<std::size_t>(turn % 3 + 1), '.');
}

void RegenLevelPopup::Start() {
    Popup::Start();
    StartCoroutine(AnimateText());
}

engine::Coroutine RegenLevelPopup::AnimateText() {
    // With 100 turns of 0.4 s the text moves for about 40 s and then rests on turn 99, which has
    // one dot.
    for (int turn = 0; turn < MaxTurns; ++turn) {
        // The label is looked up again each turn because it may be unset or go away during a wait.
        if (auto* label = text.Get()) label->text = TextOfTurn(turn);
        co_await engine::WaitForSeconds{SecondsPerTurn};
    }
}

}  // namespace Cobbleton::Game::Popups

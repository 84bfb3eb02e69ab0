#include "match3/popups/RegenLevelPopup.h"

#include "engine/types/TypeRegistry.h"

namespace Cobbleton::Game::Popups {

std::string RegenLevelPopup::TextOfTurn(int turn) {
    return "Regenerating level" + std::string(static_cast<std::size_t>(turn % 3 + 1), '.');
}

void RegenLevelPopup::Start() { StartCoroutine(AnimateText()); }

engine::Coroutine RegenLevelPopup::AnimateText() {
    for (int turn = 0; turn < MaxTurns; ++turn) {
        if (auto* label = text.Get()) label->text = TextOfTurn(turn);
        co_await engine::WaitForSeconds{SecondsPerTurn};
    }
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<RegenLevelPopup>("Cobbleton.Game.Popups.RegenLevelPopup")
        .Field("text", &RegenLevelPopup::text);
}

}  // namespace Cobbleton::Game::Popups

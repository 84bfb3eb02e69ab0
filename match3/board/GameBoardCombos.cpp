// The board's hosting of combos: their resolutions run as the board's own
// tasks, which end only with the board, not with the pooled combo object.
#include "match3/board/GameBoard.h"
#include "match3/combos/Combo.h"
#include "match3/pools/FxPool.h"

namespace Cobbleton::Game::Common {

engine::CoroutineHandle GameBoard::StartCombo(Combo& combo) {
    return StartCoroutine(combo.Resolve(*this, tiles, fxPool.Get()));
}

engine::CoroutineHandle GameBoard::StartCombo(engine::SceneObject* comboObject) {
    Combo* combo = comboObject ? comboObject->GetComponent<Combo>() : nullptr;
    return combo ? StartCombo(*combo) : engine::CoroutineHandle{};
}

}  // namespace Cobbleton::Game::Common

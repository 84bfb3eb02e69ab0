// The board's search for the swaps that would make a match. The set-up and
// every settle ask it; the match rules themselves come with match detection,
// and until then no swap is listed.
#pragma once

#include <vector>

#include "match3/board/GameBoard.h"

namespace Cobbleton::Game::Common::GameBoardMatchLogic {

inline std::vector<GameBoard::Swap> DetectPossibleSwaps(const GameBoard&) { return {}; }

}  // namespace Cobbleton::Game::Common::GameBoardMatchLogic

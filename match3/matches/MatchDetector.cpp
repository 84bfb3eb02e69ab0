/*
 * Compares the cell's matchable colour, read from the live board, with the one asked for; blocked
 * or candyless cells read as NoColor.
 */
#include "match3/matches/MatchDetector.h"

#include "match3/matches/detail/MatchCells.h"

namespace Cobbleton::Game::Common {

bool MatchDetector::CanTileAtLocationBeMatched(const GameBoard& board, int i, int j, CandyColor color) {
    return detail::MatchableColorAt(board, i, j) == static_cast<int>(color);
}

}  // namespace Cobbleton::Game::Common

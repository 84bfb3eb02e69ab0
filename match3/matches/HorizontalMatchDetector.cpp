/*
 * Finds lines along the rows by passing a MatchCells reading to the shared run scan; DetectMatches
 * makes that reading itself, DetectIn takes the caller's.
 */
#include "match3/matches/MatchDetector.h"
#include "match3/matches/detail/MatchCells.h"
#include "match3/matches/detail/ShapeScan.h"

namespace Cobbleton::Game::Common {

std::vector<Match> HorizontalMatchDetector::DetectMatches(const GameBoard& board) const {
    return DetectIn(detail::MatchCells(board));
}

std::vector<Match> HorizontalMatchDetector::DetectIn(const detail::MatchCells& cells) const {
    return detail::ScanRuns(cells, detail::Along::Rows);
}

}  // namespace Cobbleton::Game::Common

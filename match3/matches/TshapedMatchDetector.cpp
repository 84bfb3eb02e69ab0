#include "match3/matches/MatchDetector.h"
#include "match3/matches/detail/MatchCells.h"
#include "match3/matches/detail/ShapeScan.h"

namespace Cobbleton::Game::Common {

namespace {

// A crossbar of three with a stem of two from its middle. The base cell is the
// junction, except in the second, where it is the tip of a stem pointing
// towards -x. The arms grow from the ends of the bar and the stem.
const detail::ShapeOrientation kTShapes[] = {
    // Stem towards +x, bar along the column.
    {{{1, 0}, {2, 0}, {0, -1}, {0, 1}}, {{{3, 0}, {1, 0}}, {{0, -2}, {0, -1}}, {{0, 2}, {0, 1}}}, 3},
    // Stem towards -x from a bar along column x + 2.
    {{{1, 0}, {2, 0}, {2, -1}, {2, 1}}, {{{-1, 0}, {-1, 0}}, {{2, -2}, {0, -1}}, {{2, 2}, {0, 1}}}, 3},
    // Bar along the row, stem towards -y.
    {{{-1, 0}, {1, 0}, {0, -1}, {0, -2}}, {{{-2, 0}, {-1, 0}}, {{2, 0}, {1, 0}}, {{0, -3}, {0, -1}}}, 3},
    // Bar along the row, stem towards +y.
    {{{-1, 0}, {1, 0}, {0, 1}, {0, 2}}, {{{-2, 0}, {-1, 0}}, {{2, 0}, {1, 0}}, {{0, 3}, {0, 1}}}, 3},
};

}  // namespace

std::vector<Match> TshapedMatchDetector::DetectMatches(const GameBoard& board) const {
    return DetectIn(detail::MatchCells(board));
}

std::vector<Match> TshapedMatchDetector::DetectIn(const detail::MatchCells& cells) const {
    return detail::ScanShapes(cells, kTShapes, MatchType::TShaped);
}

}  // namespace Cobbleton::Game::Common

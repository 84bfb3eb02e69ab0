#include "match3/matches/MatchDetector.h"
#include "match3/matches/detail/MatchCells.h"
#include "match3/matches/detail/ShapeScan.h"

namespace Cobbleton::Game::Common {

namespace {

// The corner is the base cell; an arm of two runs along the row towards h and
// one along the column towards v, and each grows outwards, the row's first.
constexpr detail::ShapeOrientation LShape(int h, int v) {
    return {{{h, 0}, {2 * h, 0}, {0, v}, {0, 2 * v}}, {{{3 * h, 0}, {h, 0}}, {{0, 3 * v}, {0, v}}}, 2};
}

constexpr detail::ShapeOrientation kLShapes[] = {LShape(1, 1), LShape(1, -1), LShape(-1, 1), LShape(-1, -1)};

}  // namespace

std::vector<Match> LshapedMatchDetector::DetectMatches(const GameBoard& board) const {
    return DetectIn(detail::MatchCells(board));
}

std::vector<Match> LshapedMatchDetector::DetectIn(const detail::MatchCells& cells) const {
    return detail::ScanShapes(cells, kLShapes, MatchType::LShaped);
}

}  // namespace Cobbleton::Game::Common

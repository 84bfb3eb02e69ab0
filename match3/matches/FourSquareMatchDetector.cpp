#include "match3/matches/MatchDetector.h"
#include "match3/matches/detail/MatchCells.h"

namespace Cobbleton::Game::Common {

std::vector<Match> FourSquareMatchDetector::DetectMatches(const GameBoard& board) const {
    return DetectIn(detail::MatchCells(board));
}

// Squares in one row never overlap (the scan jumps past a found one); squares
// of neighbouring rows may, and stay separate matches.
std::vector<Match> FourSquareMatchDetector::DetectIn(const detail::MatchCells& cells) const {
    std::vector<Match> matches;
    for (int y = 0; y < cells.Height() - 1; ++y) {
        int x = 0;
        while (x < cells.Width() - 1) {
            const int color = cells.ColorAt(x, y);
            if (color == detail::NoColor || !cells.Matchable(x + 1, y, color) || !cells.Matchable(x, y + 1, color) ||
                !cells.Matchable(x + 1, y + 1, color)) {
                ++x;
                continue;
            }
            Match& match = matches.emplace_back();
            match.type = MatchType::FourSquare;
            match.AddTile(cells.ObjectAt(x, y));
            match.AddTile(cells.ObjectAt(x, y + 1));
            match.AddTile(cells.ObjectAt(x + 1, y));
            match.AddTile(cells.ObjectAt(x + 1, y + 1));
            x += 2;
        }
    }
    return matches;
}

}  // namespace Cobbleton::Game::Common

#include "match3/board/GameBoardMatchLogic.h"

#include "match3/matches/detail/MatchCells.h"
#include "match3/pieces/Tile.h"

namespace Cobbleton::Game::Common::GameBoardMatchLogic {

namespace {

bool UsableWithoutMatching(GameBoard::TileObject object) {
    const Tile* piece = object->GetComponent<Tile>();
    return piece && piece->UsableWithoutMatching();
}

}  // namespace

bool HasHorizontalMatch(const GameBoard& board, int x, int y) {
    return detail::HasLineThrough(detail::BoardCells(board), x, y, 1, 0);
}

bool HasVerticalMatch(const GameBoard& board, int x, int y) {
    return detail::HasLineThrough(detail::BoardCells(board), x, y, 0, 1);
}

Match GetFourSquareMatch(const GameBoard& board, int x, int y) {
    const detail::BoardCells cells(board);
    Match match;
    const int corner = detail::FindSquareCorner(cells, x, y);
    if (corner < 0) return match;
    const int sx = detail::SquareCorners[corner][0];
    const int sy = detail::SquareCorners[corner][1];
    match.AddTile(cells.ObjectAt(x + sx, y));
    match.AddTile(cells.ObjectAt(x, y + sy));
    match.AddTile(cells.ObjectAt(x + sx, y + sy));
    return match;
}

bool HasMatch(const GameBoard& board, int x, int y) { return detail::HasMatchThrough(detail::BoardCells(board), x, y); }

std::optional<GameBoard::Swap> GetSwapIfValid(GameBoard& board, int i, int j, GameBoard::TileObject tile, int otherI,
                                              int otherJ, GameBoard::TileObject otherTile) {
    if (!detail::ObstacleLetsPieceBeSwapped(board, i, j) || !detail::ObstacleLetsPieceBeSwapped(board, otherI, otherJ))
        return std::nullopt;
    if (!tile || !otherTile) return std::nullopt;
    // Tried in the grid itself; SetTile moves only the grid entries, so the
    // pieces' own cells never change, and both entries are put back below.
    board.SetTile(otherTile, i, j);
    board.SetTile(tile, otherI, otherJ);
    const bool valid = HasMatch(board, i, j) || HasMatch(board, otherI, otherJ) || UsableWithoutMatching(tile) ||
                       UsableWithoutMatching(otherTile);
    board.SetTile(tile, i, j);
    board.SetTile(otherTile, otherI, otherJ);
    if (!valid) return std::nullopt;
    return GameBoard::Swap{tile, otherTile};
}

// The same test as GetSwapIfValid for every pair of neighbours, tried on one
// reading of the board instead of the grid, so the scan looks each piece up
// once; the pairs and their order are GetSwapIfValid's over the grid.
std::vector<GameBoard::Swap> DetectPossibleSwaps(const GameBoard& board) {
    detail::MatchCells cells(board);
    std::vector<GameBoard::Swap> swaps;
    swaps.reserve(static_cast<std::size_t>(cells.Width()) * static_cast<std::size_t>(cells.Height()));
    auto tryPair = [&](int x, int y, int ox, int oy) {
        if (!cells.Interactable(x, y) || !cells.Interactable(ox, oy)) return;
        GameBoard::TileObject tile = cells.ObjectAt(x, y);
        GameBoard::TileObject other = cells.ObjectAt(ox, oy);
        if (!tile || !other) return;
        const bool usable = cells.UsableWithoutMatching(x, y) || cells.UsableWithoutMatching(ox, oy);
        cells.Exchange(x, y, ox, oy);
        const bool valid = usable || detail::HasMatchThrough(cells, x, y) || detail::HasMatchThrough(cells, ox, oy);
        cells.Exchange(x, y, ox, oy);
        if (valid) swaps.push_back({tile, other});
    };
    for (int y = 0; y < cells.Height(); ++y)
        for (int x = 0; x < cells.Width(); ++x) {
            if (x < cells.Width() - 1) tryPair(x, y, x + 1, y);
            if (y < cells.Height() - 1) tryPair(x, y, x, y + 1);
        }
    return swaps;
}

}  // namespace Cobbleton::Game::Common::GameBoardMatchLogic

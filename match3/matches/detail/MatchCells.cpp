/*
 * Reads colours and obstacle flags for the match and swap rules, from the live board or from a
 * snapshot. The MatchCells constructor records each cell once, so later board changes do not reach
 * it, and Exchange alters only the snapshot.
 */
#include "match3/matches/detail/MatchCells.h"

#include "match3/pieces/Tile.h"

namespace Cobbleton::Game::Common::detail {

namespace {

int CandyColorOf(GameBoard::TileObject object) {
    const Candy* candy = object ? object->GetComponent<Candy>() : nullptr;
    return candy ? static_cast<int>(candy->color) : NoColor;
}

}  // namespace

bool ObstacleLetsPieceBeSwapped(const GameBoard& board, int x, int y) {
    // An off-board cell counts as having no obstacle, so the answer there is true; the check comes
    // before any index is computed.
    const Obstacle* obstacle =
        board.IsValidTileCoordinates(x, y) ? board.GetObstacle(board.GetTileIndex(x, y)) : nullptr;
    return !obstacle || obstacle->IsInteractable();
}

int MatchableColorAt(const GameBoard& board, int x, int y) {
    const int color = CandyColorOf(board.GetTile(x, y));
    return color == NoColor || board.ObstacleAtCoordsPreventsMatch(x, y) ? NoColor : color;
}

MatchCells::MatchCells(const GameBoard& board) {
    // Without a level the size stays 0 by 0, and Inside then rejects every coordinate.
    if (!board.level) return;
    // A negative size becomes 0, since cast to size_t it would ask for an enormous vector.
    _width = std::max(0, board.level->width);
    _height = std::max(0, board.level->height);
    _cells.resize(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height));
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            Cell& cell = At(x, y);
            cell.object = board.GetTile(x, y);
            const Tile* piece = cell.object ? cell.object->GetComponent<Tile>() : nullptr;
            // Nearly every piece is a candy, found by the one lookup; another
            // piece may still carry a candy part beside it.
            const auto* candy = dynamic_cast<const Candy*>(piece);
            if (piece && !candy) candy = cell.object->GetComponent<Candy>();
            cell.objectColor = static_cast<std::int8_t>(candy ? static_cast<int>(candy->color) : NoColor);
            cell.usableWithoutMatching = piece && piece->UsableWithoutMatching();
            cell.preventsMatch = board.ObstacleAtCoordsPreventsMatch(x, y);
            cell.interactable = ObstacleLetsPieceBeSwapped(board, x, y);
        }
}

// Both cells must lie on the grid, as At does not check. A second call with the same cells
// restores the reading.
void MatchCells::Exchange(int ax, int ay, int bx, int by) {
    Cell& a = At(ax, ay);
    Cell& b = At(bx, by);
    std::swap(a.object, b.object);
    std::swap(a.objectColor, b.objectColor);
    std::swap(a.usableWithoutMatching, b.usableWithoutMatching);
}

}  // namespace Cobbleton::Game::Common::detail

// How the match rules read the board. Every rule asks one question of a cell:
// which colour, if any, can it be matched for. `BoardCells` answers it from the
// live grid; `MatchCells` reads the whole grid once per call and answers from
// that reading, so a whole-board scan looks each piece up once instead of at
// every shape that passes over it, and allocates nothing per cell. The shape
// tests below run on either.
#pragma once

#include <cstdint>
#include <vector>

#include "match3/board/GameBoard.h"

namespace Cobbleton::Game::Common::detail {

inline constexpr int NoColor = -1;

// The colour the object in (x, y) can be matched for: a piece with the candy
// part, in a cell whose obstacle does not keep it out of matches.
int MatchableColorAt(const GameBoard& board, int x, int y);
// False when (x, y) holds an obstacle that keeps its piece from being swapped.
bool ObstacleLetsPieceBeSwapped(const GameBoard& board, int x, int y);

class BoardCells {
public:
    explicit BoardCells(const GameBoard& board) : _board(board) {}
    int ColorAt(int x, int y) const { return MatchableColorAt(_board, x, y); }
    bool Matchable(int x, int y, int color) const { return color != NoColor && ColorAt(x, y) == color; }
    GameBoard::TileObject ObjectAt(int x, int y) const { return _board.GetTile(x, y); }

private:
    const GameBoard& _board;
};

class MatchCells {
public:
    explicit MatchCells(const GameBoard& board);

    int Width() const { return _width; }
    int Height() const { return _height; }
    int ColorAt(int x, int y) const {
        if (!Inside(x, y)) return NoColor;
        const Cell& cell = At(x, y);
        return cell.preventsMatch ? NoColor : cell.objectColor;
    }
    bool Matchable(int x, int y, int color) const { return color != NoColor && ColorAt(x, y) == color; }
    GameBoard::TileObject ObjectAt(int x, int y) const { return Inside(x, y) ? At(x, y).object : nullptr; }

    // The swap scan's questions: whether the cell's obstacle lets its piece be
    // swapped, and whether the piece makes any swap valid on its own.
    bool Interactable(int x, int y) const { return Inside(x, y) && At(x, y).interactable; }
    bool UsableWithoutMatching(int x, int y) const { return Inside(x, y) && At(x, y).usableWithoutMatching; }
    // Moves the two cells' objects, with what the reading knows of them, into
    // each other's cell; the cells' obstacles stay where they are.
    void Exchange(int ax, int ay, int bx, int by);

private:
    struct Cell {
        GameBoard::TileObject object = nullptr;
        std::int8_t objectColor = NoColor;
        bool usableWithoutMatching = false;
        bool preventsMatch = false;
        bool interactable = true;
    };

    bool Inside(int x, int y) const { return x >= 0 && x < _width && y >= 0 && y < _height; }
    const Cell& At(int x, int y) const { return _cells[static_cast<std::size_t>(x + y * _width)]; }
    Cell& At(int x, int y) { return _cells[static_cast<std::size_t>(x + y * _width)]; }

    int _width = 0;
    int _height = 0;
    std::vector<Cell> _cells;
};

// ---- Shape tests through one moved cell --------------------------------------------------

// Matchable cells for `color` from (x, y) on, stepping by (dx, dy), up to the
// first that is not.
template <class Cells>
int RunLength(const Cells& cells, int x, int y, int dx, int dy, int color) {
    int length = 0;
    for (; cells.Matchable(x, y, color); x += dx, y += dy) ++length;
    return length;
}

template <class Cells>
bool HasLineThrough(const Cells& cells, int x, int y, int dx, int dy) {
    const int color = cells.ColorAt(x, y);
    if (color == NoColor) return false;
    return 1 + RunLength(cells, x - dx, y - dy, -dx, -dy, color) + RunLength(cells, x + dx, y + dy, dx, dy, color) >= 3;
}

// The squares with (x, y) as a corner, in the order they are tried: towards
// (+x, +y), (-x, +y), (+x, -y), (-x, -y).
inline constexpr int SquareCorners[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

// The first of those squares whose other three cells match (x, y)'s colour, or -1.
template <class Cells>
int FindSquareCorner(const Cells& cells, int x, int y) {
    const int color = cells.ColorAt(x, y);
    if (color == NoColor) return -1;
    for (int k = 0; k < 4; ++k) {
        const int sx = SquareCorners[k][0];
        const int sy = SquareCorners[k][1];
        if (cells.Matchable(x + sx, y, color) && cells.Matchable(x, y + sy, color) &&
            cells.Matchable(x + sx, y + sy, color))
            return k;
    }
    return -1;
}

// T and L shapes hold a line of three through every one of their cells, so a
// line or a square through the cell is all a swap needs to make.
template <class Cells>
bool HasMatchThrough(const Cells& cells, int x, int y) {
    return HasLineThrough(cells, x, y, 1, 0) || HasLineThrough(cells, x, y, 0, 1) || FindSquareCorner(cells, x, y) >= 0;
}

}  // namespace Cobbleton::Game::Common::detail

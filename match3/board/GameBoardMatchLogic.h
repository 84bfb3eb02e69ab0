// Whether a swap of two neighbouring pieces would make a match, and every such
// swap on a board. The board keeps that list for the input and the hint, and
// rebuilds it after every settle. Nothing here changes the board: a swap is
// tried and undone before the answer is given.
#pragma once

#include <optional>
#include <vector>

#include "match3/board/GameBoard.h"
#include "match3/matches/Match.h"

namespace Cobbleton::Game::Common::GameBoardMatchLogic {

std::vector<GameBoard::Swap> DetectPossibleSwaps(const GameBoard& board);

// The swap of `tile` in (i, j) with `otherTile` in (otherI, otherJ) when it is
// valid: it makes a match in either cell, or either piece is a power-up, and
// no obstacle in either cell keeps its piece from being swapped.
std::optional<GameBoard::Swap> GetSwapIfValid(GameBoard& board, int i, int j, GameBoard::TileObject tile, int otherI,
                                              int otherJ, GameBoard::TileObject otherTile);

bool HasMatch(const GameBoard& board, int x, int y);
bool HasHorizontalMatch(const GameBoard& board, int x, int y);
bool HasVerticalMatch(const GameBoard& board, int x, int y);
// The three other cells of the first square that has (x, y) as a corner: the
// horizontal neighbour, the vertical neighbour, the diagonal. Empty when none.
Match GetFourSquareMatch(const GameBoard& board, int x, int y);

}  // namespace Cobbleton::Game::Common::GameBoardMatchLogic

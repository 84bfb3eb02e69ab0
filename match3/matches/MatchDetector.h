// The five shapes a match can take, each found by a detector that scans the
// whole board for it. Detectors hold nothing: one instance of each serves
// every board (`MatchPriority` keeps them). Which of the shapes found on one
// board survive, and in which order they resolve, is `MatchPriority`'s rule.
#pragma once

#include <vector>

#include "match3/levels/LevelEnums.h"
#include "match3/matches/Match.h"

namespace Cobbleton::Game::Common {

class GameBoard;
namespace detail {
class MatchCells;
}

class MatchDetector {
public:
    virtual ~MatchDetector() = default;
    virtual std::vector<Match> DetectMatches(const GameBoard& board) const = 0;

    // Whether (i, j) holds a candy of `color` that no obstacle keeps out of matches.
    static bool CanTileAtLocationBeMatched(const GameBoard& board, int i, int j, CandyColor color);
};

// Each detector also scans one reading of the board that the caller made, so
// that running all five reads the board once.
class HorizontalMatchDetector : public MatchDetector {
public:
    std::vector<Match> DetectMatches(const GameBoard& board) const override;
    std::vector<Match> DetectIn(const detail::MatchCells& cells) const;
};

class VerticalMatchDetector : public MatchDetector {
public:
    std::vector<Match> DetectMatches(const GameBoard& board) const override;
    std::vector<Match> DetectIn(const detail::MatchCells& cells) const;
};

class TshapedMatchDetector : public MatchDetector {
public:
    std::vector<Match> DetectMatches(const GameBoard& board) const override;
    std::vector<Match> DetectIn(const detail::MatchCells& cells) const;
};

class LshapedMatchDetector : public MatchDetector {
public:
    std::vector<Match> DetectMatches(const GameBoard& board) const override;
    std::vector<Match> DetectIn(const detail::MatchCells& cells) const;
};

class FourSquareMatchDetector : public MatchDetector {
public:
    std::vector<Match> DetectMatches(const GameBoard& board) const override;
    std::vector<Match> DetectIn(const detail::MatchCells& cells) const;
};

}  // namespace Cobbleton::Game::Common

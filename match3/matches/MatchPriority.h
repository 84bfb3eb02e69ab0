// Runs the five detectors over a board and settles which of the overlapping
// shapes they found survive: long lines first, then T, L, lines of four,
// squares and lines of three, each absorbing or dropping what it overlaps.
// The list it returns is the order in which resolution works through them.
#pragma once

#include <vector>

#include "match3/matches/Match.h"
#include "match3/matches/MatchDetector.h"

namespace Cobbleton::Game::Common {

class GameBoard;

class MatchPriority {
public:
    // Shared by every board; the detectors hold nothing.
    static const HorizontalMatchDetector horizontalMatchDetector;
    static const VerticalMatchDetector verticalMatchDetector;
    static const TshapedMatchDetector tShapedMatchDetector;
    static const LshapedMatchDetector lShapedMatchDetector;
    static const FourSquareMatchDetector fourSquareMatchDetector;

    static std::vector<Match> GetAllValidMatches(const GameBoard& board);

    // Splits lines by length into more than four, exactly four and the rest,
    // each keeping detection order.
    static void SortIntoDifferentLengthMatches(std::vector<Match> matches, std::vector<Match>& fiveOrMore,
                                               std::vector<Match>& four, std::vector<Match>& three);
    // matches2 absorbs matches1: every match of matches2 takes in the tiles of
    // the matches of matches1 it shares a tile with, which then leave
    // matches1. The two may be one list, which then merges into itself.
    static void UnionMatchesThatOverlap(std::vector<Match>& matches1, std::vector<Match>& matches2);
    // Drops from matches1 every match that shares a tile with one of matches2.
    static void RemoveMatchesThatOverlap(std::vector<Match>& matches1, const std::vector<Match>& matches2);
};

}  // namespace Cobbleton::Game::Common

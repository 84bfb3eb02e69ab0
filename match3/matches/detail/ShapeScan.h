// The two scans the detectors share: straight runs along rows or columns, and
// five-cell shapes (T and L) anchored at one base cell with arms that grow
// outwards. Offsets are relative to the base cell.
#pragma once

#include <span>
#include <vector>

#include "match3/matches/Match.h"

namespace Cobbleton::Game::Common::detail {

class MatchCells;

enum class Along { Rows, Columns };

// Every run of three or more of one colour, once each with its full length.
std::vector<Match> ScanRuns(const MatchCells& cells, Along along);

struct Offset {
    int dx = 0;
    int dy = 0;
};
struct Extension {
    Offset start;
    Offset step;
};
// One orientation of a shape: the four cells that must match the base cell,
// which are also the match's tiles after the base cell, in order; then the
// arms that extend it while cells keep matching.
struct ShapeOrientation {
    Offset required[4];
    Extension extensions[3];
    int extensionCount = 0;
};

// Tests every orientation at every base cell, rows first, each on its own, so
// one base cell can give one match per orientation.
std::vector<Match> ScanShapes(const MatchCells& cells, std::span<const ShapeOrientation> orientations, MatchType type);

}  // namespace Cobbleton::Game::Common::detail

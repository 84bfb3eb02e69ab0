/*
 * Builds matches by taking a base cell's colour and asking MatchCells whether other cells match
 * it. ScanRuns walks past a run once it has been recorded, while ScanShapes tests its base cells
 * and orientations independently, so its matches can overlap. Both read the grid without changing
 * it and keep nothing between calls.
 */
#include "match3/matches/detail/ShapeScan.h"

#include "match3/matches/detail/MatchCells.h"

namespace Cobbleton::Game::Common::detail {

std::vector<Match> ScanRuns(const MatchCells& cells, Along along) {
    const bool rows = along == Along::Rows;
    const int lines = rows ? cells.Height() : cells.Width();
    const int length = rows ? cells.Width() : cells.Height();
    // (line, position along it) to a cell.
    auto cellX = [rows](int line, int p) { return rows ? p : line; };
    auto cellY = [rows](int line, int p) { return rows ? line : p; };

    std::vector<Match> matches;
    for (int line = 0; line < lines; ++line) {
        int p = 0;
        // The last useful start leaves room for three cells: with a length of 9, p goes up to 6.
        // Lines shorter than three are not scanned.
        while (p < length - 2) {
            const int color = cells.ColorAt(cellX(line, p), cellY(line, p));
            if (color == NoColor || !cells.Matchable(cellX(line, p + 1), cellY(line, p + 1), color) ||
                !cells.Matchable(cellX(line, p + 2), cellY(line, p + 2), color)) {
                // Moves one cell, not three, because the next cell may start a run itself: in red,
                // blue, blue, blue the start at 0 fails and the one at 1 succeeds.
                ++p;
                continue;
            }
            Match& match = matches.emplace_back();
            match.type = rows ? MatchType::Horizontal : MatchType::Vertical;
            // Advances the same p as the outer loop, so scanning resumes after the run and a run
            // of five is not found again from its second cell.
            for (; p < length && cells.Matchable(cellX(line, p), cellY(line, p), color); ++p)
                match.AddTile(cells.ObjectAt(cellX(line, p), cellY(line, p)));
        }
    }
    return matches;
}

std::vector<Match> ScanShapes(const MatchCells& cells, std::span<const ShapeOrientation> orientations, MatchType type) {
    std::vector<Match> matches;
    for (int y = 0; y < cells.Height(); ++y)
        for (int x = 0; x < cells.Width(); ++x) {
            const int color = cells.ColorAt(x, y);
            if (color == NoColor) continue;
            for (const ShapeOrientation& shape : orientations) {
                bool fits = true;
                // Offsets near an edge can point off the board. They are not tested here, so
                // Matchable has to answer for such cells.
                for (const Offset& o : shape.required) fits = fits && cells.Matchable(x + o.dx, y + o.dy, color);
                if (!fits) continue;
                Match& match = matches.emplace_back();
                match.type = type;
                match.AddTile(cells.ObjectAt(x, y));
                for (const Offset& o : shape.required) match.AddTile(cells.ObjectAt(x + o.dx, y + o.dy));
                for (int e = 0; e < shape.extensionCount; ++e) {
                    const Extension& arm = shape.extensions[e];
                    // An arm ends at its first cell that does not match. A step of (0, 0) would
                    // stay on a matching cell forever, so an arm in use needs a step that moves.
                    for (int cx = x + arm.start.dx, cy = y + arm.start.dy; cells.Matchable(cx, cy, color);
                         cx += arm.step.dx, cy += arm.step.dy)
                        match.AddTile(cells.ObjectAt(cx, cy));
                }
            }
        }
    return matches;
}

}  // namespace Cobbleton::Game::Common::detail

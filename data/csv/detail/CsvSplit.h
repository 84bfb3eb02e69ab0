// The two splits of a CSV text, by hand and in one pass each: lines at every
// line break outside a quoted cell, and a line's cells at every comma that is
// followed by an even number of double quotes up to the end of the line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace csv_detail {

// CR LF, LF CR, LF and CR each end a line, tried in that order; empty lines
// count. A break inside double quotes belongs to the cell, so a saved cell
// that holds a line break reads back whole.
void SplitLines(std::string_view text, std::vector<std::string_view>& lines);

// Cells are not trimmed or unescaped.
void SplitCells(std::string_view line, std::vector<std::string_view>& cells);

// Cut at every "|", nothing trimmed or dropped: "a||b" is three items and
// empty text one empty item. Array cells and the catalogue's "|" lists both
// split this way.
std::vector<std::string> SplitAtBars(std::string_view text);

}  // namespace csv_detail

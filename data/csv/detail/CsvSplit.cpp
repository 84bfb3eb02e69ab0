/*
 * Cuts text at line breaks, commas or bars. SplitLines and SplitCells refill the caller's vector
 * with views into the input, which must outlive them, while SplitAtBars returns strings of its
 * own.
 */
#include "data/csv/detail/CsvSplit.h"

#include <algorithm>

namespace csv_detail {

void SplitLines(std::string_view text, std::vector<std::string_view>& lines) {
    lines.clear();
    std::size_t start = 0;
    bool quoted = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            // An escaped quote, written as two, flips this twice and so changes nothing.
            quoted = !quoted;
            ++i;
            continue;
        }
        if (quoted || (c != '\r' && c != '\n')) {
            ++i;
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        // A pair of unlike break characters is one break.
        const bool pair = i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c;
        i += pair ? 2 : 1;
        start = i;
    }
    // Text that ends in a break yields a last empty line; empty text yields one.
    lines.push_back(text.substr(start));
}

void SplitCells(std::string_view line, std::vector<std::string_view>& cells) {
    cells.clear();
    // Quotes still ahead of the current position: a comma splits when that is even.
    std::size_t quotesAhead = static_cast<std::size_t>(std::count(line.begin(), line.end(), '"'));
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            // In a,"b,c" the count is 2 at the first comma, which splits, and 1 at the second,
            // which stays.
            --quotesAhead;
        } else if (line[i] == ',' && quotesAhead % 2 == 0) {
            cells.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    cells.push_back(line.substr(start));
}

std::vector<std::string> SplitAtBars(std::string_view text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        // After the last bar the count is oversized, and substr cuts it to the rest.
        items.emplace_back(text.substr(start, bar - start));
        if (bar == std::string_view::npos) return items;
        start = bar + 1;
    }
}

}  // namespace csv_detail

/*
 * Turns one reading of the board into an ordered list of matches. GetAllValidMatches runs the
 * detectors on that reading, splits the lines by length, then works down from long lines to lines
 * of three. Each list in turn absorbs or drops later ones that share a tile with it, then moves
 * into the result. The order of these steps is the priority rule, so moving one changes which
 * shapes survive.
 */
#include "match3/matches/MatchPriority.h"

#include <algorithm>

#include "match3/matches/detail/MatchCells.h"

namespace Cobbleton::Game::Common {

const HorizontalMatchDetector MatchPriority::horizontalMatchDetector;
const VerticalMatchDetector MatchPriority::verticalMatchDetector;
const TshapedMatchDetector MatchPriority::tShapedMatchDetector;
const LshapedMatchDetector MatchPriority::lShapedMatchDetector;
const FourSquareMatchDetector MatchPriority::fourSquareMatchDetector;

namespace {

// Moving leaves `matches` at its old size but with empty tile lists, so overlap tests against it
// must come before this call.
void Append(std::vector<Match>& result, std::vector<Match>& matches) {
    result.insert(result.end(), std::make_move_iterator(matches.begin()), std::make_move_iterator(matches.end()));
}

}  // namespace

void MatchPriority::SortIntoDifferentLengthMatches(std::vector<Match> matches, std::vector<Match>& fiveOrMore,
                                                   std::vector<Match>& four, std::vector<Match>& three) {
    // A line of 5 goes to fiveOrMore, one of 4 to four, and anything shorter to three.
    for (Match& match : matches) {
        const std::size_t n = match.tiles.size();
        (n > 4 ? fiveOrMore : n == 4 ? four : three).push_back(std::move(match));
    }
}

void MatchPriority::UnionMatchesThatOverlap(std::vector<Match>& matches1, std::vector<Match>& matches2) {
    const bool sameList = &matches1 == &matches2;
    std::vector<bool> visited(matches2.size(), false);
    // Erasing waits until the end, so a match that crosses two of matches2 gives its tiles to
    // both, and the indices stay valid meanwhile.
    std::vector<std::size_t> absorbed;
    std::vector<std::size_t> collected;
    for (std::size_t bi = 0; bi < matches2.size(); ++bi) {
        visited[bi] = true;
        // Collected against b's tiles as they are before any of them merge in.
        collected.clear();
        for (std::size_t ai = 0; ai < matches1.size(); ++ai) {
            // In a self-merge this skips b itself and the matches before it; otherwise b would
            // absorb itself and be erased. Of an overlapping pair, the earlier one takes in the
            // later.
            if (sameList && visited[ai]) continue;
            if (matches1[ai].SharesTileWith(matches2[bi])) collected.push_back(ai);
        }
        for (std::size_t ai : collected) {
            Match& b = matches2[bi];
            // Shared tiles are added once: a row of 5 crossed by a column of 3 ends with 5 + 3 - 1
            // = 7. b keeps its type.
            for (engine::SceneObject* tile : matches1[ai].tiles)
                if (!b.Contains(tile)) b.AddTile(tile);
            absorbed.push_back(ai);
        }
    }
    // A match absorbed by several leaves once.
    std::sort(absorbed.begin(), absorbed.end());
    absorbed.erase(std::unique(absorbed.begin(), absorbed.end()), absorbed.end());
    // Works from the highest index down: with {1, 3}, erasing 1 first would shift the match at 3
    // to 2.
    for (auto index = absorbed.rbegin(); index != absorbed.rend(); ++index)
        matches1.erase(matches1.begin() + static_cast<std::ptrdiff_t>(*index));
}

void MatchPriority::RemoveMatchesThatOverlap(std::vector<Match>& matches1, const std::vector<Match>& matches2) {
    std::erase_if(matches1, [&](const Match& a) {
        return std::any_of(matches2.begin(), matches2.end(), [&](const Match& b) { return a.SharesTileWith(b); });
    });
}

std::vector<Match> MatchPriority::GetAllValidMatches(const GameBoard& board) {
    const detail::MatchCells cells(board);
    std::vector<Match> t = tShapedMatchDetector.DetectIn(cells);
    std::vector<Match> l = lShapedMatchDetector.DetectIn(cells);
    std::vector<Match> square = fourSquareMatchDetector.DetectIn(cells);
    std::vector<Match> h5, h4, h3, v5, v4, v3;
    SortIntoDifferentLengthMatches(horizontalMatchDetector.DetectIn(cells), h5, h4, h3);
    SortIntoDifferentLengthMatches(verticalMatchDetector.DetectIn(cells), v5, v4, v3);

    // Each step drops what it overlaps before its matches move into the result.
    std::vector<Match> result;
    if (!h5.empty()) {
        UnionMatchesThatOverlap(v3, h5);
        UnionMatchesThatOverlap(v4, h5);
        for (auto* shape : {&t, &l, &square}) RemoveMatchesThatOverlap(*shape, h5);
        Append(result, h5);
    }
    if (!v5.empty()) {
        UnionMatchesThatOverlap(h3, v5);
        UnionMatchesThatOverlap(h4, v5);
        for (auto* shape : {&t, &l, &square}) RemoveMatchesThatOverlap(*shape, v5);
        Append(result, v5);
    }
    if (!t.empty()) {
        // Overlapping Ts merge first, so the lists below are tested against the merged tiles. The
        // lines of three or four that make up a T go too, or its pieces would be reported twice.
        UnionMatchesThatOverlap(t, t);
        for (auto* lower : {&l, &square, &h4, &v4, &h3, &v3}) RemoveMatchesThatOverlap(*lower, t);
        Append(result, t);
    }
    if (!l.empty()) {
        for (auto* lower : {&square, &h4, &v4, &h3, &v3}) RemoveMatchesThatOverlap(*lower, l);
        Append(result, l);
    }
    if (!h4.empty()) {
        RemoveMatchesThatOverlap(square, h4);
        Append(result, h4);
    }
    if (!v4.empty()) {
        RemoveMatchesThatOverlap(square, v4);
        Append(result, v4);
    }
    if (!square.empty()) {
        // A line of three along one side of a square shares two tiles with it, so the square grows
        // to 4 + 3 - 2 = 5.
        UnionMatchesThatOverlap(h3, square);
        UnionMatchesThatOverlap(v3, square);
        Append(result, square);
    }
    Append(result, h3);
    Append(result, v3);
    return result;
}

}  // namespace Cobbleton::Game::Common

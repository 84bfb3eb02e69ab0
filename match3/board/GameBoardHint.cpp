// The move hint: when the board has been still for a second, every pair of
// neighbouring pieces is tried, each swap is ranked by what it would make, and
// one of the best is highlighted through the pieces' animators. A board where
// nothing can be swapped to any effect is regenerated instead
// (GameBoardRegeneration.cpp).
//
// A swap is judged from one side at a time: the piece that moves into the
// target cell T looks along T's three open directions (left, right, forward)
// and at the two cells beside T that would close a square with it; the cell it
// comes from is never looked at, since the other piece takes it.
#include <algorithm>
#include <array>

#include "engine/core/SceneObject.h"
#include "engine/random/Random.h"
#include "engine/ui/Animator.h"
#include "match3/board/GameBoard.h"
#include "match3/levels/Goal.h"
#include "match3/pieces/Tile.h"
#include "match3/tutorial/TutorialManager.h"

namespace Cobbleton::Game::Common {

namespace {

using Tiles = std::vector<Tile*>;

void Append(Tiles& to, const Tiles& from) { to.insert(to.end(), from.begin(), from.end()); }

bool ShowsAnimation(const engine::SceneObject* object) {
    return object && object->ActiveInHierarchy() && engine::ui::Animator::HasAnimator(*object);
}

void SetTrigger(engine::SceneObject& object, const char* trigger) {
    if (auto* animator = object.GetComponent<engine::ui::Animator>()) animator->SetTrigger(trigger);
}

}  // namespace

int GameBoard::SuggestedMatchRank(SuggestedMatchType type) {
    // Squares with and without the extra piece share a rank, as do L and T.
    static constexpr std::array<int, 12> Ranks = {-1, 0, 1, 2, 3, 4, 5, 5, 6, 6, 7, 8};
    const auto index = static_cast<std::size_t>(type);
    return index < Ranks.size() ? Ranks[index] : -1;
}

// ---- The task --------------------------------------------------------------------------------

void GameBoard::StartHint() {
    StopHint();
    suggestedMatchCoroutine = StartCoroutine(HighlightRandomMatchAsync());
}

void GameBoard::StopHint() {
    ClearSuggestedMatch();
    suggestedMatchCoroutine.Stop();
    suggestedMatchCoroutine = {};
}

engine::Coroutine GameBoard::HighlightRandomMatchAsync() {
    auto tutorialActive = [] {
        auto* tutorials = Tutorial::TutorialManager::instance();
        return tutorials && tutorials->IsLevelTutorialActive();
    };
    if (tutorialActive()) co_await engine::WaitWhile{tutorialActive};
    co_await engine::WaitForSeconds{1.0};
    HighlightRandomMatch();
}

void GameBoard::ClearSuggestedMatch() {
    for (TileObject object : suggestedMatch)
        if (ShowsAnimation(object)) SetTrigger(*object, "Reset");
    suggestedMatch.clear();
}

void GameBoard::HighlightRandomMatch() {
    ClearSuggestedMatch();
    const std::vector<SuggestedMatchCandidate> best = FindBestSuggestedMatches();
    if (best.empty()) {
        StartCoroutine(RegenerateLevel());
        return;
    }
    regenerationsWithoutMove = 0;
    const SuggestedMatchCandidate& chosen = best[engine::Random::Range(static_cast<int>(best.size()))];
    for (Tile* tile : chosen.tiles) {
        TileObject object = tile ? &tile->GetObject() : nullptr;
        if (!ShowsAnimation(object)) continue;
        SetTrigger(*object, "SuggestedMatch");
        suggestedMatch.push_back(object);
    }
}

// ---- The search ------------------------------------------------------------------------------

std::vector<CandyColor> GameBoard::OpenGoalColors() const {
    std::vector<CandyColor> colors;
    if (!level) return colors;
    for (const auto& goal : level->goals) {
        const auto* candies = dynamic_cast<const CollectCandyGoal*>(goal.get());
        if (!candies) continue;
        int collected = 0;
        if (gameState)
            if (auto count = gameState->collectedCandies.find(candies->candyType);
                count != gameState->collectedCandies.end())
                collected = count->second;
        if (collected < candies->amount) colors.push_back(candies->candyType);
    }
    return colors;
}

std::vector<GameBoard::SuggestedMatchCandidate> GameBoard::FindBestSuggestedMatches() const {
    if (!level) return {};
    // One bucket per rank; a candidate below the best seen so far is dropped
    // at once, so only the bucket of the final best is ever read.
    std::array<std::vector<SuggestedMatchCandidate>, 9> buckets;
    int best = -1;
    auto consider = [&](SuggestedMatchCandidate&& candidate) {
        const int rank = SuggestedMatchRank(candidate.type);
        if (rank < 0 || rank < best) return;
        buckets[static_cast<std::size_t>(rank)].push_back(std::move(candidate));
        best = rank;
    };
    const std::vector<CandyColor> goalColors = OpenGoalColors();

    for (int y = 0; y < level->height; ++y) {
        for (int x = 0; x < level->width; ++x) {
            const int k = GetTileIndex(x, y);
            TileObject object = GetTile(x, y);
            Tile* tile = object ? object->GetComponent<Tile>() : nullptr;
            const Obstacle* obstacle = GetObstacle(k);
            if (IsSpecialCandy(object) && (!obstacle || obstacle->IsInteractable()))
                consider({SuggestedMatchType::PowerUp, {tile}});

            // The piece to the left moves east into this cell; the one above moves south.
            // Only these two, so the last cell of a row never pairs with the first of the next.
            struct Pair {
                int nx, ny, forward;
            };
            std::array<Pair, 2> pairs{{{x - 1, y, eastIdx}, {x, y - 1, southIdx}}};
            for (const Pair& pair : pairs) {
                if (!IsValidTileCoordinates(pair.nx, pair.ny)) continue;
                TileObject neighbourObject = GetTile(pair.nx, pair.ny);
                Tile* neighbour = neighbourObject ? neighbourObject->GetComponent<Tile>() : nullptr;
                if (!IsSwappable(neighbour, GetObstacle(GetTileIndex(pair.nx, pair.ny))) ||
                    !IsSwappable(tile, obstacle))
                    continue;
                if (IsSpecialCandy(neighbourObject) && IsSpecialCandy(object)) {
                    consider({SuggestedMatchType::PowerUpCombo, {neighbour, tile}});
                    continue;
                }
                const auto* a = dynamic_cast<const Candy*>(neighbour);
                const auto* b = dynamic_cast<const Candy*>(tile);
                if (a && b && a->color == b->color) continue;
                consider(GetMatchAndTilesIfMovingCandyInDirection(pair.nx, pair.ny, pair.forward, goalColors));
                consider(GetMatchAndTilesIfMovingCandyInDirection(x, y, OppositeDirection(pair.forward), goalColors));
            }
        }
    }
    if (best < 0) return {};
    return std::move(buckets[static_cast<std::size_t>(best)]);
}

std::vector<Tile*> GameBoard::GetConsecutiveTilesInDirectionMatchingColor(int x, int y, int dir,
                                                                          CandyColor color) const {
    Tiles found;
    for (int i = 1; i <= 2; ++i) {
        const int cx = x + dx[dir] * i;
        const int cy = y + dy[dir] * i;
        if (!IsValidTileCoordinates(cx, cy) || ObstacleAtCoordsPreventsMatch(cx, cy)) break;
        TileObject object = GetTile(cx, cy);
        auto* candy = object ? object->GetComponent<Candy>() : nullptr;
        if (!candy || candy->color != color) break;
        found.push_back(candy);
    }
    return found;
}

GameBoard::SuggestedMatchCandidate GameBoard::GetMatchAndTilesIfMovingCandyInDirection(
    int x, int y, int forwardDirection, const std::vector<CandyColor>& goalColors) const {
    TileObject object = GetTile(x, y);
    auto* candy = object ? object->GetComponent<Candy>() : nullptr;
    if (!candy) return {};
    const int f = forwardDirection;
    const int l = RotateLeft(f);
    const int r = RotateRight(f);
    const int b = OppositeDirection(f);
    const int tx = x + dx[f];
    const int ty = y + dy[f];
    const CandyColor c = candy->color;
    const Tiles left = GetConsecutiveTilesInDirectionMatchingColor(tx, ty, l, c);
    const Tiles right = GetConsecutiveTilesInDirectionMatchingColor(tx, ty, r, c);
    const Tiles forward = GetConsecutiveTilesInDirectionMatchingColor(tx, ty, f, c);
    // Starting one cell back from T + L, the two cells looked at are T + L and T + L + f.
    const Tiles adjacentLeftForward =
        GetConsecutiveTilesInDirectionMatchingColor(tx + dx[l] + dx[b], ty + dy[l] + dy[b], f, c);
    const Tiles adjacentRightForward =
        GetConsecutiveTilesInDirectionMatchingColor(tx + dx[r] + dx[b], ty + dy[r] + dy[b], f, c);
    return GetMatchGivenLeftRightForward(candy, left, right, forward, adjacentLeftForward, adjacentRightForward,
                                         goalColors);
}

GameBoard::SuggestedMatchCandidate GameBoard::GetMatchGivenLeftRightForward(
    Tile* origin, const std::vector<Tile*>& left, const std::vector<Tile*>& right, const std::vector<Tile*>& forward,
    const std::vector<Tile*>& adjacentLeftForward, const std::vector<Tile*>& adjacentRightForward,
    const std::vector<CandyColor>& goalColors) const {
    const std::size_t l = left.size();
    const std::size_t r = right.size();
    const std::size_t fw = forward.size();
    const std::size_t s = l + r;
    const bool square = fw > 0 && (adjacentLeftForward.size() == 2 || adjacentRightForward.size() == 2);
    if (fw < 2 && s < 2 && !square) return {};

    SuggestedMatchCandidate match;
    match.tiles.push_back(origin);
    if (s == 4) {
        match.type = SuggestedMatchType::SingleLine5;
        Append(match.tiles, left);
        Append(match.tiles, right);
        return match;
    }
    const auto* candy = dynamic_cast<const Candy*>(origin);
    const bool goalColor = candy && std::find(goalColors.begin(), goalColors.end(), candy->color) != goalColors.end();
    const SuggestedMatchType line3 =
        goalColor ? SuggestedMatchType::SingleLine3GoalColor : SuggestedMatchType::SingleLine3NotGoalColor;
    const bool lshape = fw == 2 && (l == 2 || r == 2);
    const bool tshape = l > 0 && r > 0 && fw == 2;
    if (lshape && tshape) {
        match.type = SuggestedMatchType::LT6;
        Append(match.tiles, forward);
        Append(match.tiles, left);
        Append(match.tiles, right);
    } else if (lshape) {
        match.type = SuggestedMatchType::LShape;
        Append(match.tiles, forward);
        Append(match.tiles, l == 2 ? left : right);
    } else if (tshape) {
        match.type = SuggestedMatchType::TShape;
        Append(match.tiles, forward);
        Append(match.tiles, left);
        Append(match.tiles, right);
    } else if (square) {
        Append(match.tiles,
               GetSurroundingFourSquareTilesIfAny(left, right, forward, adjacentLeftForward, adjacentRightForward));
        match.type = match.tiles.size() == 5 ? SuggestedMatchType::FourSquareAndOne : SuggestedMatchType::FourSquare;
    } else if (s == 3) {
        match.type = SuggestedMatchType::SingleLine4;
        Append(match.tiles, left);
        Append(match.tiles, right);
    } else if (fw == 2) {
        match.type = line3;
        Append(match.tiles, forward);
    } else if (s == 2) {
        match.type = line3;
        Append(match.tiles, left);
        Append(match.tiles, right);
    } else {
        return {};
    }
    return match;
}

std::vector<Tile*> GameBoard::GetSurroundingFourSquareTilesIfAny(const std::vector<Tile*>& left,
                                                                 const std::vector<Tile*>& right,
                                                                 const std::vector<Tile*>& forward,
                                                                 const std::vector<Tile*>& adjacentLeftForward,
                                                                 const std::vector<Tile*>& adjacentRightForward) {
    if (forward.empty()) return {};
    // The square's own side first; the extra piece sits in line with T on
    // either side, or one further forward.
    auto squareOn = [&](const Tiles& adjacent, const Tiles& sameSide, const Tiles& otherSide) {
        Tiles pieces{forward[0], adjacent[0], adjacent[1]};
        if (sameSide.size() == 2)
            pieces.push_back(sameSide[1]);
        else if (!otherSide.empty())
            pieces.push_back(otherSide[0]);
        else if (forward.size() == 2)
            pieces.push_back(forward[1]);
        return pieces;
    };
    if (adjacentLeftForward.size() == 2) return squareOn(adjacentLeftForward, left, right);
    if (adjacentRightForward.size() == 2) return squareOn(adjacentRightForward, right, left);
    return {};
}

}  // namespace Cobbleton::Game::Common

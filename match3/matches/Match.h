// A group of board pieces of one colour that a detector found together, and
// the shape it was found as. Resolution explodes the tiles in this order, or
// merges them into the power-up the shape earns; a merge of two matches keeps
// the absorbing match's tiles first.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"

namespace Cobbleton::Game::Common {

enum class MatchType : int { Horizontal = 0, Vertical, TShaped, LShaped, FourSquare };

class Match {
public:
    MatchType type = MatchType::Horizontal;
    std::vector<engine::SceneObject*> tiles;

    void AddTile(engine::SceneObject* tile) { tiles.push_back(tile); }
    bool Contains(const engine::SceneObject* tile) const {
        return std::find(tiles.begin(), tiles.end(), tile) != tiles.end();
    }
    bool SharesTileWith(const Match& other) const {
        return std::any_of(tiles.begin(), tiles.end(), [&](const engine::SceneObject* t) { return other.Contains(t); });
    }
};

}  // namespace Cobbleton::Game::Common

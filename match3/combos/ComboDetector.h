// Tells whether two neighbouring pieces the player dragged together make a
// combo, and hands out the pooled combo object for the pair. One per board;
// a pair that is no combo is an ordinary swap for the input.
#pragma once

#include "engine/core/SceneObject.h"

namespace Cobbleton::Game::Common {

class ComboPool;
class Tile;

class ComboDetector {
public:
    // The combo object for the pair, in either order, with its tiles and its
    // own object set; none when the pair is no combo. The pool holder and
    // either tile may be none.
    engine::SceneObject* GetComboObject(ComboPool* pool, Tile* tileA, Tile* tileB) const;
};

}  // namespace Cobbleton::Game::Common

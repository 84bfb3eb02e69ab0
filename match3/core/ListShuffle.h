// The puzzle's in-place shuffle. It draws from the engine's one shared random
// generator, like every other random choice of the board, so a seeded test
// run repeats exactly and the game itself never sets a seed.
#pragma once

#include <vector>

#include "engine/random/Random.h"

namespace Cobbleton::Core {

class ListShuffle {
public:
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        engine::Random::Shuffle(list);
    }
};

}  // namespace Cobbleton::Core

// The timing settings the board's animations read: the level scene's own, or
// the defaults when the scene has none (a board set up on its own in a test).
#pragma once

#include "match3/pools/VFXTimingManager.h"

namespace Cobbleton::Game::Common::detail {

inline const VFXTimingManager& BoardTiming() {
    // Never destroyed: a component torn down after the engine at exit would outlive what it needs.
    static const VFXTimingManager* const defaults = new VFXTimingManager();
    const VFXTimingManager* live = VFXTimingManager::instance();
    return live ? *live : *defaults;
}

}  // namespace Cobbleton::Game::Common::detail

// The timing settings the board's animations read: the level scene's own, or
// the defaults when the scene has none (a board set up on its own in a test).
#pragma once

#include <algorithm>
#include <cstddef>

#include "match3/pools/VFXTimingManager.h"

namespace Cobbleton::Game::Common::detail {

inline const VFXTimingManager& BoardTiming() {
    // Never destroyed: a component torn down after the engine at exit would outlive what it needs.
    static const VFXTimingManager* const defaults = new VFXTimingManager();
    const VFXTimingManager* live = VFXTimingManager::instance();
    return live ? *live : *defaults;
}

// The wait before explosion wave `wave`: its entry of the propagation delays,
// the last entry beyond their end, a tenth of a second without any.
inline double WaveGap(std::size_t wave) {
    const auto& gaps = BoardTiming().explodePropagationDelay;
    if (gaps.empty()) return 0.1;
    return gaps[std::min(wave, gaps.size() - 1)];
}

}  // namespace Cobbleton::Game::Common::detail

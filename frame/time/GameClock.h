// The game clock's reading for code that must not depend on the clock's
// manager: the player's lives schedule reads the time here, so the player and
// TimeServiceManager (which reads the player's schedule) do not include each
// other.
#pragma once

#include <optional>

namespace GameClock {

// Whether a clock runs: AppInterface holds a TimeServiceManager.
bool IsRunning();
// TimeServiceManager::Timestamp() of the running clock, or nothing while
// there is none.
std::optional<double> Timestamp();

}  // namespace GameClock

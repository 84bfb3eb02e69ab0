// The charge left in the device's battery, as the game's telemetry reports
// it: a fraction of a full charge from the platform's power information, or a
// negative number when the platform cannot tell (a desktop without a battery,
// or one whose charge is not reported). Tests and scripted runs can put in a
// level of their own.
#pragma once

#include <optional>

namespace engine {

class Battery {
public:
    static float Level();
    // Answers `level` from now on; nothing (std::nullopt) gives the platform's answer back.
    static void OverrideLevel(std::optional<float> level);
};

// The level for one answer of the power information: its state (an
// SDL_PowerState) and its percentage (-1 when unknown). Exposed for tests.
float BatteryLevelFromPowerInfo(int powerState, int percent);

}  // namespace engine

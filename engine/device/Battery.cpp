/*
 * Turns SDL's power state and percentage into a charge fraction, unless an override is set. The
 * override is one atomic float, so it can be set and read from different threads without a lock.
 */
#include "engine/device/Battery.h"

#include <SDL.h>

#include <atomic>
#include <cmath>

namespace engine {

namespace {

// NaN stands for "no override", so reading it needs no lock.
std::atomic<float>& Override() {
    static std::atomic<float> level{NAN};
    return level;
}

}  // namespace

float BatteryLevelFromPowerInfo(int powerState, int percent) {
    constexpr float unknown = -1.0f;
    switch (powerState) {
        case SDL_POWERSTATE_ON_BATTERY:
        case SDL_POWERSTATE_CHARGING:
        case SDL_POWERSTATE_CHARGED:
            break;
        default:  // unknown, or a machine without a battery
            return unknown;
    }
    // Also catches the -1 that SDL gives for an unknown percentage; 0 and 100 are valid, and 57
    // becomes 0.57.
    if (percent < 0 || percent > 100) return unknown;
    return static_cast<float>(percent) / 100.0f;
}

float Battery::Level() {
    const float overridden = Override().load(std::memory_order_relaxed);
    if (!std::isnan(overridden)) return overridden;
    int percent = -1;
    const SDL_PowerState state = SDL_GetPowerInfo(nullptr, &percent);
    return BatteryLevelFromPowerInfo(state, percent);
}

void Battery::OverrideLevel(std::optional<float> level) {
    // A NaN passed as the level therefore acts like no override.
    Override().store(level ? *level : NAN, std::memory_order_relaxed);
}

}  // namespace engine

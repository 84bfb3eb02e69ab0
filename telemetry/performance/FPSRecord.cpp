#include "telemetry/performance/FPSRecord.h"

#include <algorithm>

#include "engine/device/Battery.h"

std::optional<float> FPSRecord::MinFPS() const {
    if (_samples == 0) return std::nullopt;
    return 1.0f / WithPending().longestFrame;
}

std::optional<float> FPSRecord::MaxFPS() const {
    if (_samples == 0) return std::nullopt;
    return 1.0f / WithPending().shortestFrame;
}

std::optional<float> FPSRecord::AverageFPS() const {
    if (_samples == 0) return std::nullopt;
    return static_cast<float>(_samples) / WithPending().totalDeltaTime;
}

float FPSRecord::BatteryPercentageUsage() const {
    if (_initialBatteryLevel < 0) return -1.0f;
    const float level = engine::Battery::Level();
    // A level that became unknown meanwhile tells nothing about the drain
    // (subtracting it would report more than a full charge).
    if (level < 0) return -1.0f;
    return std::max(0.0f, _initialBatteryLevel - level);
}

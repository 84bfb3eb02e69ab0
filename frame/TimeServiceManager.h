// The game's clock as the player's lives schedule reads it: Unix seconds.
// This is the least the lives rule needs; the clock's sync, its lives tick and
// its debug offset replace this file when the clock itself is built.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/Component.h"

class TimeServiceManager : public engine::Component {
public:
    // Whole seconds since 1970-01-01 00:00:00 UTC. Tests swap the device clock
    // so that no test depends on the wall clock.
    using DeviceClock = std::function<std::int64_t()>;

    double Timestamp() const { return static_cast<double>(DeviceClockSource()()); }

    static void SetDeviceClock(DeviceClock clock) { DeviceClockSource() = std::move(clock); }
    static void ResetDeviceClock() { DeviceClockSource() = SystemSeconds; }

private:
    static std::int64_t SystemSeconds() {
        using namespace std::chrono;
        return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    }
    static DeviceClock& DeviceClockSource() {
        static DeviceClock clock = SystemSeconds;
        return clock;
    }
};

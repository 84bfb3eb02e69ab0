// The game's clock: Unix seconds for the player's lives refill schedule, plus
// a developer offset, and the one-second lives tick that tells the lives
// displays to refresh (TimerUpdated) and gives back at most one life per tick
// once its refill time has been reached. The clock has no server source: its
// sync only marks it synced. Created by the start-up steps under AppInterface.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/tasks/Task.h"

class TimeServiceManager : public engine::Component {
public:
    // Whole seconds since 1970-01-01 00:00:00 UTC. Tests swap the device clock
    // so that no test depends on the wall clock.
    using DeviceClock = std::function<std::int64_t()>;

    // Raised each tick while lives are below the maximum.
    engine::Event<> TimerUpdated;

    // Sets the server offset to 0 and marks the clock synced; completes at once.
    engine::Task<> CalculateServerOffset();

    // Device seconds + server offset + developer offset. Asked before the
    // sync, it logs an error and answers all the same.
    double Timestamp() const;

    // The first scheduled refill minus now; negative when none is scheduled.
    double TimeRemainingInSecondsUntilNextRefill() const;

    // Moves the clock forward by `minutes` (development builds only).
    void AddDebugCheatTime(std::int32_t minutes);

    // The tick's body; scheduled from the first frame, every second of game time.
    void UpdateTimeRemainingUntilNextRefill();

    void Start() override;

    static void SetDeviceClock(DeviceClock clock) { DeviceClockSource() = std::move(clock); }
    static void ResetDeviceClock() { DeviceClockSource() = SystemSeconds; }

private:
    static std::int64_t SystemSeconds();
    static DeviceClock& DeviceClockSource();

    double _serverOffset = 0;
    double _timeCheatOffset = 0;  // not saved
    bool _isTimeSynced = false;
    bool _reportedNoPlayer = false;  // the tick's missing-player line, logged once
};

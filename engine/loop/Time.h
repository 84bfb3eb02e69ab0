// Frame time as the game reads it. Scaled values follow TimeScale; unscaled
// and real values do not. In headless runs and tests the clock is virtual:
// each frame advances a set step, so runs are deterministic and fast.
#pragma once

#include <atomic>
#include <chrono>

#include "engine/loop/detail/FrameState.h"

namespace engine {

class Time {
public:
    static double DeltaTime();  // scaled seconds of the current frame
    static double UnscaledDeltaTime() { return detail::Frame().unscaledDeltaTime; }
    static double FixedDeltaTime();  // 0.02 s by default
    // The real seconds one fixed step stands for at the current time scale
    // (the fixed step itself while the scale is 0).
    static double FixedUnscaledDeltaTime();
    static void SetFixedDeltaTime(double seconds);
    static double TimeSinceStart();  // scaled seconds since the loop started
    static double UnscaledTime();
    static double
    RealtimeSinceStartup();  // the clock's own seconds, unscaled, advancing inside a frame on a real clock
    static double TimeScale();
    static void SetTimeScale(double scale);
    static long long FrameCount();
    // Local wall-clock date-time, as events and logs record it. On a virtual
    // clock this is a fixed epoch plus the virtual seconds.
    static std::chrono::system_clock::time_point Now();
    // The loop's clock as a steady time: it never moves back and a change of
    // the wall clock does not move it, so differences of it are durations.
    static std::chrono::steady_clock::time_point SteadyNow();
};

// The source of seconds for the frame loop. The real clock reads the monotonic
// clock; the virtual clock advances only when the loop (or a test) says so.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Seconds() const = 0;
    virtual void OnFrameEnd() {}
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double frameStep = 1.0 / 30.0) : _step(frameStep) {}
    double Seconds() const override { return _seconds.load(std::memory_order_relaxed); }
    void OnFrameEnd() override { Advance(_step); }
    void Advance(double seconds) {
        _seconds.store(_seconds.load(std::memory_order_relaxed) + seconds, std::memory_order_relaxed);
    }
    void SetStep(double step) { _step = step; }
    double Step() const { return _step; }
    // Moves the wall clock that Time::Now reads, as a time sync moves a
    // device's clock, and leaves the loop's seconds as they are.
    void ShiftWallClock(double seconds) {
        _wallShift.store(_wallShift.load(std::memory_order_relaxed) + seconds, std::memory_order_relaxed);
    }
    double WallClockShift() const { return _wallShift.load(std::memory_order_relaxed); }

private:
    // Read from pool threads too (Time::Now stamps their events); only the
    // main thread advances it.
    std::atomic<double> _seconds{0};
    std::atomic<double> _wallShift{0};
    double _step;
};

class RealClock final : public Clock {
public:
    double Seconds() const override;
};

}  // namespace engine

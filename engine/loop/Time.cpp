/*
 * Answers time queries from the shared frame record that the frame loop writes, while realtime and
 * date readings ask the application's clock at the moment of the call. During a fixed step,
 * DeltaTime and TimeSinceStart switch to the fixed values, so the same game code works in either
 * kind of update. The setters write into that same record.
 */
#include "engine/loop/Time.h"

#include <algorithm>

#include "engine/loop/Application.h"
#include "engine/loop/detail/FrameState.h"

namespace engine {

using detail::Frame;

double Time::DeltaTime() { return Frame().inFixedStep ? Frame().fixedDeltaTime : Frame().deltaTime; }
double Time::FixedDeltaTime() { return Frame().fixedDeltaTime; }
double Time::FixedUnscaledDeltaTime() {
    // With a step of 0.02 and a scale of 0.5 this gives 0.04. The test for 0 keeps a stopped game
    // from dividing by zero.
    const auto& f = Frame();
    return f.timeScale > 0 ? f.fixedDeltaTime / f.timeScale : f.fixedDeltaTime;
}
void Time::SetFixedDeltaTime(double seconds) {
    // Zero, negative and NaN steps are ignored and the previous step stays.
    if (seconds > 0) Frame().fixedDeltaTime = seconds;
}
double Time::TimeSinceStart() { return Frame().inFixedStep ? Frame().fixedTime : Frame().time; }
double Time::UnscaledTime() { return Frame().unscaledTime; }

double Time::RealtimeSinceStartup() { return Application::Get().GetClock().Seconds() - Frame().clockStart; }

double Time::TimeScale() { return Frame().timeScale; }
// NaN becomes 0 as well, because std::max returns its first argument when the comparison is false.
void Time::SetTimeScale(double scale) { Frame().timeScale = std::max(0.0, scale); }
long long Time::FrameCount() { return Frame().frameCount; }

std::chrono::system_clock::time_point Time::Now() {
    Clock& clock = Application::Get().GetClock();
    if (dynamic_cast<RealClock*>(&clock)) return std::chrono::system_clock::now();
    // A fixed epoch keeps virtual runs repeatable: 2024-01-01 00:00:00 UTC.
    const auto epoch = std::chrono::sys_days{std::chrono::year{2024} / 1 / 1};
    double seconds = clock.Seconds();
    // The shift is added here only; SteadyNow leaves it out, so durations ignore it.
    if (const auto* virtualClock = dynamic_cast<const VirtualClock*>(&clock)) seconds += virtualClock->WallClockShift();
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
    return std::chrono::system_clock::time_point(epoch) + elapsed;
}

std::chrono::steady_clock::time_point Time::SteadyNow() {
    // Every loop clock counts steady seconds (the real one from the monotonic clock).
    const double seconds = Application::Get().GetClock().Seconds();
    return std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)));
}

double RealClock::Seconds() const {
    // Set by the first call and shared by every RealClock, so readings count from that call.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace engine

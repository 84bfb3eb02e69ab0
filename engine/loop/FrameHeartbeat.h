// The loop's sign of life for watchers on other threads: when the last frame
// finished, and whether the application is paused (a paused application
// runs no frames and is not stalled).
#pragma once

#include <chrono>

namespace engine {

class FrameHeartbeat {
public:
    using Clock = std::chrono::steady_clock;

    static void FrameFinished();
    static void SetPaused(bool paused);
    // The end of the last frame; the first call to anything here when no frame ran yet.
    static Clock::time_point LastFrame();
    static bool Paused();
};

}  // namespace engine

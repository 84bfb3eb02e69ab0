// The loop's clock readings, kept where Time's statics can read them and the
// frame loop can write them. Engine-internal.
#pragma once

namespace engine {
class Clock;
}

namespace engine::detail {

struct FrameState {
    long long frameCount = 0;  // frames begun; during frame N this is N
    double time = 0;           // scaled seconds at the start of this frame
    double unscaledTime = 0;
    double deltaTime = 0;  // scaled
    double unscaledDeltaTime = 0;
    double fixedDeltaTime = 0.02;
    double fixedTime = 0;  // scaled seconds of fixed steps run so far
    double fixedAccumulator = 0;
    double timeScale = 1;
    bool inFixedStep = false;  // Time::DeltaTime reads the fixed step inside FixedUpdate
    double clockStart = 0;     // the clock's reading when the loop (re)started
    double lastClock = 0;      // the clock's reading at the start of the last frame
    const Clock* clock = nullptr;
};

// Constant-initialised, so it is ready before any static constructor runs;
// read inline because the per-frame samplers read it every frame.
constinit inline FrameState frameState{};
inline FrameState& Frame() { return frameState; }

}  // namespace engine::detail

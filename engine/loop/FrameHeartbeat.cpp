#include "engine/loop/FrameHeartbeat.h"

#include <atomic>

namespace engine {

namespace {

std::atomic<FrameHeartbeat::Clock::rep> g_lastFrame{FrameHeartbeat::Clock::now().time_since_epoch().count()};
std::atomic<bool> g_paused{false};

}  // namespace

void FrameHeartbeat::FrameFinished() {
    g_lastFrame.store(Clock::now().time_since_epoch().count(), std::memory_order_release);
}

void FrameHeartbeat::SetPaused(bool paused) {
    // A stall is counted from the resume, not from the last frame before the pause.
    if (!paused) FrameFinished();
    g_paused.store(paused, std::memory_order_release);
}

FrameHeartbeat::Clock::time_point FrameHeartbeat::LastFrame() {
    return Clock::time_point(Clock::duration(g_lastFrame.load(std::memory_order_acquire)));
}

bool FrameHeartbeat::Paused() { return g_paused.load(std::memory_order_acquire); }

}  // namespace engine

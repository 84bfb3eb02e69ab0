// Work that must finish on a later frame than the one that asked for it:
// asynchronous scene and asset loads complete at the start of the next frame,
// never inside the caller's own frame. Main thread only.
#pragma once

#include <cstddef>
#include <functional>

namespace engine::detail {

// Runs `work` at the start of the next frame (from the loop's input hook).
// Work queued while the queue runs waits for the frame after. Application::
// Reset drops what was queued before it.
void RunNextFrame(std::function<void()> work);
std::size_t PendingNextFrameCount();
// Drops everything queued (tests, between cases).
void ClearNextFrame();

}  // namespace engine::detail

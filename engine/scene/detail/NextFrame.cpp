#include "engine/scene/detail/NextFrame.h"

#include <vector>

#include "engine/log/Log.h"
#include "engine/loop/Application.h"

namespace engine::detail {

namespace {

std::vector<std::function<void()>>& Queue() {
    static std::vector<std::function<void()>> queue;
    return queue;
}

void RunQueued() {
    // Swapped out first: what the work queues now belongs to the next frame.
    std::vector<std::function<void()>> due;
    due.swap(Queue());
    for (auto& work : due) {
        try {
            work();
        } catch (...) {
            Log::Error("Exception in a deferred load: {0}", DescribeException(std::current_exception()));
        }
    }
}

void EnsureHooked() {
    // One subscription for the whole run; the input hook is raised at the start of every frame.
    static const bool hooked = (Application::Get().InputHook.Add([] { RunQueued(); }), true);
    (void)hooked;
}

}  // namespace

void RunNextFrame(std::function<void()> work) {
    EnsureHooked();
    Queue().push_back(std::move(work));
}

std::size_t PendingNextFrameCount() { return Queue().size(); }

void ClearNextFrame() { Queue().clear(); }

}  // namespace engine::detail

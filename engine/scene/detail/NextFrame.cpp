#include "engine/scene/detail/NextFrame.h"

#include <memory>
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
            Log::CaughtException("Exception in a deferred load: " + DescribeException(std::current_exception()),
                                 std::current_exception());
        }
    }
}

// Alive while our handler is subscribed: Application::Reset clears the hooks,
// which drops the handler and with it the marker it holds.
std::weak_ptr<char>& HookMarker() {
    static std::weak_ptr<char> marker;
    return marker;
}

void EnsureHooked() {
    if (!HookMarker().expired()) return;
    // A reset started the engine over: work queued before it belongs to a world that is gone.
    Queue().clear();
    auto marker = std::make_shared<char>();
    HookMarker() = marker;
    Application::Get().InputHook.Add([marker] { RunQueued(); });
}

}  // namespace

void RunNextFrame(std::function<void()> work) {
    EnsureHooked();
    Queue().push_back(std::move(work));
}

std::size_t PendingNextFrameCount() { return Queue().size(); }

void ClearNextFrame() { Queue().clear(); }

}  // namespace engine::detail

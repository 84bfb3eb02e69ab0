#include "engine/threads/Threads.h"

#include <atomic>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/log/Log.h"

namespace engine {

namespace {

std::atomic<std::thread::id> g_mainThread{};  // default id until someone asks
std::atomic<int> g_nextThreadId{2};

struct DispatcherState {
    std::mutex mutex;
    std::deque<std::function<void()>> queue;
};

// NOTE: never destroyed: pool threads may still post while the program exits.
DispatcherState& Dispatcher() {
    static DispatcherState* state = new DispatcherState;
    return *state;
}

}  // namespace

int CurrentThreadId() {
    const auto self = std::this_thread::get_id();
    // Asked many times per frame: an atomic read, no lock. Until the loop marks
    // its thread, the first thread to ask is the main one.
    std::thread::id main = g_mainThread.load(std::memory_order_acquire);
    if (main == std::thread::id() && g_mainThread.compare_exchange_strong(main, self, std::memory_order_acq_rel))
        return 1;
    if (main == self) return 1;
    // A thread that stops being the main one (tests re-mark) takes a fresh number.
    thread_local int id = 0;
    if (id == 0) id = g_nextThreadId.fetch_add(1);
    return id;
}

bool IsMainThread() { return CurrentThreadId() == 1; }

void MarkMainThread() { g_mainThread.store(std::this_thread::get_id(), std::memory_order_release); }

void MainThreadDispatcher::Post(std::function<void()> work) {
    if (!work) return;
    auto& state = Dispatcher();
    std::lock_guard lock(state.mutex);
    state.queue.push_back(std::move(work));
}

void MainThreadDispatcher::Drain() {
    auto& state = Dispatcher();
    for (;;) {
        std::deque<std::function<void()>> batch;
        {
            std::lock_guard lock(state.mutex);
            if (state.queue.empty()) return;
            batch.swap(state.queue);
        }
        for (auto& work : batch) {
            try {
                work();
            } catch (...) {
                Log::CaughtException("Main-thread work failed: " + DescribeException(std::current_exception()),
                                     std::current_exception());
            }
        }
    }
}

bool MainThreadDispatcher::HasPending() {
    auto& state = Dispatcher();
    std::lock_guard lock(state.mutex);
    return !state.queue.empty();
}

}  // namespace engine

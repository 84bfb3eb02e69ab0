// The not-responding watchdog: a thread that reports once when the main loop
// has not finished a frame for the limit, unless the application is paused.
// It samples the main thread's stack with a signal, so the report shows what
// the main thread was doing; the signal handler only records raw frames.
#pragma once

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/log/StackTrace.h"

namespace engine::crash::detail {

class Watchdog {
public:
    using OnStall = std::function<void(const StackTrace& mainThreadStack, std::chrono::milliseconds stalled)>;

    // `mainThread` is sampled when a stall is found; it must outlive the watchdog.
    Watchdog(std::chrono::milliseconds limit, pthread_t mainThread, OnStall onStall);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    void Run();
    StackTrace SampleMainThread();

    std::chrono::milliseconds _limit;
    pthread_t _mainThread;
    OnStall _onStall;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace engine::crash::detail

/*
 * A background thread compares the time of the last frame with the limit at each tick and hands a
 * stall, with a stack sample, to the callback. The sample crosses threads through file-level
 * globals: the watchdog clears the ready flag and signals the main thread, whose handler fills the
 * buffer and sets the flag again. Those globals hold a single sample, so two watchdogs sampling at
 * once would overwrite each other.
 */
#include "engine/crash/detail/Watchdog.h"

#include <execinfo.h>
#include <signal.h>
#include <ucontext.h>

#include <algorithm>
#include <atomic>

#include "engine/loop/FrameHeartbeat.h"

namespace engine::crash::detail {

namespace {

const int kSampleSignal = SIGRTMIN + 5;

// Filled by the sampled thread's signal handler; read by the watchdog once ready is set.
void* g_sample[StackTrace::MaxFrames + 8];
std::atomic<int> g_sampleCount{0};
std::atomic<bool> g_sampleReady{false};

std::uintptr_t InterruptedInstruction(void* context) {
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return uc ? static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]) : 0;
#elif defined(__aarch64__)
    return uc ? static_cast<std::uintptr_t>(uc->uc_mcontext.pc) : 0;
#else
    (void)uc;
    return 0;
#endif
}

void OnSample(int, siginfo_t*, void* context) {
    const int count = backtrace(g_sample, static_cast<int>(std::size(g_sample)));
    // Keep from the interrupted instruction on; what is above it is this handler.
    const auto pc = reinterpret_cast<void*>(InterruptedInstruction(context));
    // Stays 0 when the interrupted address is not among the frames, and the whole trace is then
    // kept. With 12 frames and a match at index 3, frames 3 to 11 move to the front and the count
    // becomes 9.
    int first = 0;
    for (int i = 0; i < count; ++i)
        if (g_sample[i] == pc) first = i;
    if (first > 0) std::copy(g_sample + first, g_sample + count, g_sample);
    g_sampleCount.store(count - first, std::memory_order_relaxed);
    // The release store pairs with the acquire load in SampleMainThread, so a reader that sees the
    // flag also sees the frames and the count.
    g_sampleReady.store(true, std::memory_order_release);
}

}  // namespace

Watchdog::Watchdog(std::chrono::milliseconds limit, pthread_t mainThread, OnStall onStall)
    : _limit(limit), _mainThread(mainThread), _onStall(std::move(onStall)) {
    StackTrace::Prepare();
    struct sigaction action {};
    action.sa_sigaction = OnSample;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(kSampleSignal, &action, nullptr);
    // Started last, once the signal handler is installed and the other members are ready for Run.
    _thread = std::thread([this] { Run(); });
}

Watchdog::~Watchdog() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    // Cuts the current tick short; a callback already running is still waited for by the join.
    _wake.notify_all();
    _thread.join();
}

StackTrace Watchdog::SampleMainThread() {
    StackTrace trace;
    g_sampleReady.store(false);
    if (pthread_kill(_mainThread, kSampleSignal) != 0) return trace;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (!g_sampleReady.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (g_sampleReady.load(std::memory_order_acquire))
        trace.Assign({g_sample, static_cast<std::size_t>(g_sampleCount.load(std::memory_order_relaxed))});
    return trace;
}

void Watchdog::Run() {
    using Clock = FrameHeartbeat::Clock;
    const auto started = Clock::now();
    // A twentieth of the limit, kept within 5 to 250 ms: a limit of 2000 ms is checked every 100
    // ms, one of 10000 ms every 250 ms.
    const auto tick = std::clamp<std::chrono::milliseconds>(_limit / 20, std::chrono::milliseconds(5),
                                                            std::chrono::milliseconds(250));
    Clock::time_point reportedFor = Clock::time_point::min();
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        _wake.wait_for(lock, tick);
        if (_stopping) break;
        if (FrameHeartbeat::Paused()) continue;
        // Frames before the watchdog started say nothing of a stall since.
        const auto last = std::max(FrameHeartbeat::LastFrame(), started);
        const auto stalled = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last);
        // The last frame's time identifies a stall, so a long one is reported once and a new frame
        // arms the check again.
        if (stalled < _limit || last == reportedFor) continue;
        reportedFor = last;
        // The callback runs unlocked, so the destructor can set the stop flag meanwhile; the loop
        // condition sees it after relocking.
        lock.unlock();
        _onStall(SampleMainThread(), stalled);
        lock.lock();
    }
}

}  // namespace engine::crash::detail

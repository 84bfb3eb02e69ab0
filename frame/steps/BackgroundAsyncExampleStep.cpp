/*
 * Blocks a pool thread until a delay is over. The wait ends when Update sees the engine clock
 * reach the end time, when the real-time limit runs out, or when a stopping pool or OnDestroy
 * calls EndDelay. The threads share _waiting, _ended and _endsAt under _mutex, and _delayEnded
 * wakes the waiter.
 */
#include "frame/steps/BackgroundAsyncExampleStep.h"

#include <chrono>
#include <stop_token>

#include "engine/loop/Time.h"
#include "engine/threads/ThreadPool.h"
#include "engine/types/TypeRegistry.h"

void BackgroundAsyncExampleStep::StartupExecution(Halvorn::Util::ExecutionStepQueue&,
                                                  Halvorn::Util::ExecutionMetadata*) {
    WaitForDelay();
}

void BackgroundAsyncExampleStep::ResumeExecution(Halvorn::Util::ExecutionStepQueue&,
                                                 Halvorn::Util::ExecutionMetadata*) {
    WaitForDelay();
}

void BackgroundAsyncExampleStep::WaitForDelay() {
    {
        std::lock_guard lock(_mutex);
        // Reset for each wait, because the step serves both start-up and resume; _endsAt stays
        // empty until Update sees the wait and sets it.
        _waiting = true;
        _ended = false;
        _endsAt.reset();
    }
    // A stopping pool (the end of the run) ends the wait at once, also when it
    // is stopping already: the callback then runs here.
    const engine::ThreadPool* pool = engine::ThreadPool::Current();
    // Built while _mutex is free, since EndDelay takes it. Declared before the lock below, so it
    // is destroyed after the unlock: its destructor waits for a callback running on another
    // thread, which may need the mutex.
    const std::stop_callback onPoolStop(pool ? pool->StopToken() : std::stop_token{}, [this] { EndDelay(); });
    std::unique_lock lock(_mutex);
    // The predicate ignores spurious wake-ups and skips the wait if _ended was set before it
    // began.
    _delayEnded.wait_for(lock, std::chrono::duration<double>(DelaySeconds), [this] { return _ended; });
    _waiting = false;
}

void BackgroundAsyncExampleStep::Update() {
    const double now = engine::Time::RealtimeSinceStartup();
    std::lock_guard lock(_mutex);
    if (!_waiting || _ended) return;
    // If the first frame after the wait began reads 10.0, the delay ends at the first frame that
    // reads 12.0 or more.
    if (!_endsAt) _endsAt = now + DelaySeconds;
    if (now < *_endsAt) return;
    _ended = true;
    _delayEnded.notify_all();
}

void BackgroundAsyncExampleStep::OnDestroy() { EndDelay(); }

void BackgroundAsyncExampleStep::EndDelay() {
    std::lock_guard lock(_mutex);
    _ended = true;
    _delayEnded.notify_all();
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<BackgroundAsyncExampleStep, Halvorn::Util::ExecutionStep>("BackgroundAsyncExampleStep");
}

// Thread identity and the main-thread dispatcher. The engine numbers threads
// as the runtime the game was written for does: the main thread is 1, every
// other thread gets the next number the first time it asks. Work posted from
// any thread runs on the main thread when the frame loop drains the queue
// (once per frame, after the frame update, before the frame-driven tasks).
#pragma once

#include <functional>

namespace engine {

// The calling thread's id; 1 on the thread that called MarkMainThread() (until
// it is called, on the first thread that asks). Other threads keep their number.
int CurrentThreadId();
bool IsMainThread();
// Called by the frame loop (and by tests) on the thread that runs frames; a
// later call moves id 1 to the calling thread.
void MarkMainThread();

class MainThreadDispatcher {
public:
    // Queues `work` to run on the main thread at the next Drain. Thread-safe.
    static void Post(std::function<void()> work);
    // Runs everything queued so far, including work posted while draining.
    // An exception from one item is logged as an error and the rest still run.
    static void Drain();
    static bool HasPending();
};

}  // namespace engine

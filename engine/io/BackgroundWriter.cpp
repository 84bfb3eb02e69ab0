/*
 * Queues whole-file writes by path and carries them out on one worker thread, with the shared
 * state guarded by a single mutex. Write stores the bytes and wakes the worker; Run takes the
 * oldest path, writes it unlocked and files the result; Deliver hands results to the callbacks on
 * the main thread. Flush waits for the worker to run dry, and the destructor flushes before it
 * stops and joins the thread.
 */
#include "engine/io/BackgroundWriter.h"

#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/threads/Threads.h"

namespace engine {

namespace {

// The newest bytes for one path, with the callbacks of every Write merged into the entry.
struct Waiting {
    std::string bytes;
    std::vector<BackgroundWriter::Done> done;
};

struct Finished {
    std::vector<BackgroundWriter::Done> done;
    WriteResult result;
};

}  // namespace

struct BackgroundWriter::State : std::enable_shared_from_this<State> {
    explicit State(WriteFunction writeFunction) : write(std::move(writeFunction)) {}

    const WriteFunction write;
    mutable std::mutex mutex;
    std::condition_variable work;             // something to write, or stop
    std::condition_variable idle;             // a write ended
    std::deque<std::filesystem::path> order;  // paths waiting, oldest first
    std::map<std::filesystem::path, Waiting> waiting;
    bool writing = false;
    bool stop = false;
    std::vector<Finished> finished;
    bool deliveryPosted = false;
    std::thread worker;

    // Run removes a path from order before writing it, so an empty queue alone does not mean the
    // disk work is over.
    bool IdleLocked() const { return order.empty() && !writing; }

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            work.wait(lock, [&] { return stop || !order.empty(); });
            if (order.empty()) return;  // stopping, and everything is written
            const std::filesystem::path path = std::move(order.front());
            order.pop_front();
            // Taking the entry out lets a Write for the same path queue a fresh one meanwhile. If
            // B and then C arrive while A is being written, the disk gets A, then C, and B's
            // callback receives C's result.
            auto node = waiting.extract(path);
            writing = true;
            lock.unlock();

            WriteResult result;
            result.error = write(path, node.mapped().bytes);
            result.ok = result.error.empty();

            lock.lock();
            writing = false;
            finished.push_back({std::move(node.mapped().done), std::move(result)});
            // One posted Deliver takes all that has finished by the time it runs, so another is
            // posted only once a Deliver has cleared the flag. The captured pointer keeps State
            // alive if the writer is destroyed first.
            const bool post = !deliveryPosted;
            deliveryPosted = true;
            idle.notify_all();
            if (post) {
                lock.unlock();
                MainThreadDispatcher::Post([self = shared_from_this()] { self->Deliver(); });
                lock.lock();
            }
        }
    }

    // Main thread only.
    void Deliver() {
        std::vector<Finished> batch;
        {
            std::lock_guard lock(mutex);
            // Swapped out under the lock and run without it, so a callback may itself call Write
            // or Flush without deadlocking.
            batch.swap(finished);
            deliveryPosted = false;
        }
        for (Finished& item : batch) {
            if (item.done.empty() && !item.result.ok) Log::Error("{0}", item.result.error);
            for (Done& done : item.done) {
                try {
                    done(item.result);
                } catch (...) {
                    Log::CaughtException(
                        "A file write's completion failed: " + DescribeException(std::current_exception()),
                        std::current_exception());
                }
            }
        }
    }
};

BackgroundWriter& BackgroundWriter::Shared() {
    // Leaked on purpose, like the application: the loop flushes it at quit,
    // and nothing is written during static destruction.
    static BackgroundWriter* writer = [] {
        auto* made = new BackgroundWriter();
        // A forked child has no worker thread; it starts over with a writer of
        // its own, and the parent's waiting writes stay the parent's.
        ::pthread_atfork([] { Shared()._state->mutex.lock(); }, [] { Shared()._state->mutex.unlock(); },
                         [] {
                             BackgroundWriter& shared = Shared();
                             auto* inherited = new std::shared_ptr<State>(std::move(shared._state));
                             (*inherited)->mutex.unlock();
                             // The thread object names a thread this process does not have.
                             new std::thread(std::move((*inherited)->worker));
                             // Only the write function carries over. The new state has an empty
                             // queue and no thread, so the child's first Write starts a worker.
                             shared._state = std::make_shared<State>((*inherited)->write);
                         });
        return made;
    }();
    return *writer;
}

BackgroundWriter::BackgroundWriter() : BackgroundWriter(&Files::TryWriteAtomic) {}

BackgroundWriter::BackgroundWriter(WriteFunction write) : _state(std::make_shared<State>(std::move(write))) {}

BackgroundWriter::~BackgroundWriter() {
    Flush();
    {
        std::lock_guard lock(_state->mutex);
        _state->stop = true;
    }
    // The worker leaves only when its queue is empty, so a Write made by a callback during the
    // Flush above is still carried out before the join.
    _state->work.notify_all();
    if (_state->worker.joinable()) _state->worker.join();
}

void BackgroundWriter::Write(std::filesystem::path path, std::string bytes, Done done) {
    State& state = *_state;
    {
        std::lock_guard lock(state.mutex);
        // Started on first use, so a run that never saves has no extra thread.
        if (!state.worker.joinable()) state.worker = std::thread([&state] { state.Run(); });
        // A path already waiting keeps its place in order and only gets new bytes. The map copies
        // the path here, which leaves it free to be moved below.
        auto [entry, added] = state.waiting.try_emplace(path);
        entry->second.bytes = std::move(bytes);
        if (done) entry->second.done.push_back(std::move(done));
        if (added) state.order.push_back(std::move(path));
    }
    state.work.notify_one();
}

void BackgroundWriter::Flush() {
    State& state = *_state;
    {
        std::unique_lock lock(state.mutex);
        state.idle.wait(lock, [&] { return state.IdleLocked(); });
    }
    // Run files each result before it signals idle, under the same lock, so this finds the results
    // of the writes just waited for. On another thread the callbacks are left to the posted
    // Deliver.
    if (IsMainThread()) state.Deliver();
}

bool BackgroundWriter::Idle() const {
    std::lock_guard lock(_state->mutex);
    return _state->IdleLocked();
}

}  // namespace engine

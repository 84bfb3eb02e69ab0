/*
 * Runs queued work on a fixed set of threads and records how each piece ended. Run puts the work
 * and its task in the queue, a worker takes it out and Execute carries it through, and Finish
 * gives the task its final status, wakes waiters and runs continuations. The pool's mutex guards
 * the queue and the stopping flag; each task has its own mutex for status, exception and
 * continuations. The destructor cancels what has not begun and waits for the rest.
 */
#include "engine/threads/ThreadPool.h"

#include <algorithm>
#include <deque>
#include <thread>
#include <utility>
#include <vector>

#include "engine/log/Log.h"

namespace engine {

struct PoolTask::State {
    mutable std::mutex mutex;
    mutable std::condition_variable done;
    PoolTaskStatus status = PoolTaskStatus::Pending;
    std::exception_ptr exception;
    std::vector<std::function<void(PoolTask&)>> continuations;
};

namespace {

bool IsFinal(PoolTaskStatus status) {
    return status == PoolTaskStatus::Completed || status == PoolTaskStatus::Faulted ||
           status == PoolTaskStatus::Cancelled;
}

void RunContinuation(const std::function<void(PoolTask&)>& continuation, PoolTask& task) {
    // A continuation is someone else's code running on a pool thread; its
    // failure is theirs to see in the log, not a reason to lose the worker.
    try {
        continuation(task);
    } catch (...) {
        Log::CaughtException("Thread pool continuation failed: " + DescribeException(std::current_exception()),
                             std::current_exception());
    }
}

// Status and list change under one lock, so a continuation added from another thread is either in
// the swapped list or sees the final status in ContinueWith and runs there; it is neither lost nor
// run twice. Waiters are notified before the continuations run, so Wait can return while those are
// still going.
void Finish(PoolTask& task, PoolTaskStatus status, std::exception_ptr exception) {
    auto& state = *task.GetState();
    std::vector<std::function<void(PoolTask&)>> continuations;
    {
        std::lock_guard lock(state.mutex);
        state.status = status;
        state.exception = std::move(exception);
        continuations.swap(state.continuations);
    }
    state.done.notify_all();
    for (const auto& continuation : continuations) RunContinuation(continuation, task);
}

struct QueuedWork {
    std::shared_ptr<PoolTask> task;
    std::function<void(std::stop_token)> work;
    // Comes from the caller of Run and is separate from the pool's stopSource.
    std::stop_token token;
};

}  // namespace

PoolTaskStatus PoolTask::Status() const {
    std::lock_guard lock(_state->mutex);
    return _state->status;
}

bool PoolTask::IsDone() const { return IsFinal(Status()); }

std::exception_ptr PoolTask::Exception() const {
    std::lock_guard lock(_state->mutex);
    return _state->exception;
}

void PoolTask::Wait() const {
    std::unique_lock lock(_state->mutex);
    _state->done.wait(lock, [this] { return IsFinal(_state->status); });
}

void PoolTask::ContinueWith(std::function<void(PoolTask&)> continuation) {
    if (!continuation) return;
    {
        std::lock_guard lock(_state->mutex);
        if (!IsFinal(_state->status)) {
            _state->continuations.push_back(std::move(continuation));
            return;
        }
    }
    // Called with the lock released: the continuation may ask the task for its Status, which takes
    // the same mutex.
    RunContinuation(continuation, *this);
}

namespace {
thread_local ThreadPool* t_currentPool = nullptr;  // set on each worker
}  // namespace

struct ThreadPool::Impl {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<QueuedWork> queue;
    bool stopping = false;
    std::stop_source stopSource;
    std::vector<std::thread> workers;

    void WorkerLoop(ThreadPool* pool) {
        t_currentPool = pool;
        for (;;) {
            // Made anew each round, so the finished work and what it captured are let go before
            // the worker sleeps again.
            QueuedWork item;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stopping || !queue.empty(); });
                if (queue.empty()) return;  // stopping, and nothing left
                item = std::move(queue.front());
                queue.pop_front();
            }
            Execute(item);
        }
    }

    static void Execute(QueuedWork& item) {
        // Once a task is Running its work runs to the end; a stop asked later
        // is for the work itself to notice through its token.
        if (item.token.stop_requested()) {
            Finish(*item.task, PoolTaskStatus::Cancelled, nullptr);
            return;
        }
        {
            auto& state = *item.task->GetState();
            std::lock_guard lock(state.mutex);
            // Set directly rather than through Finish, since Running is not final: waiters must
            // sleep on and continuations stay queued.
            state.status = PoolTaskStatus::Running;
        }
        try {
            item.work(item.token);
        } catch (...) {
            Finish(*item.task, PoolTaskStatus::Faulted, std::current_exception());
            return;
        }
        Finish(*item.task, PoolTaskStatus::Completed, nullptr);
    }
};

ThreadPool& ThreadPool::Shared() {
    // hardware_concurrency may return 0 when the count is unknown; 0 or 2 gives 4 workers, 16
    // gives 16.
    static ThreadPool pool(std::max(4u, std::thread::hardware_concurrency()));
    return pool;
}

ThreadPool::ThreadPool(unsigned workers) : _impl(std::make_unique<Impl>()) {
    // A request for 0 becomes 1, as queued work would never begin without a worker.
    workers = std::max(1u, workers);
    _impl->workers.reserve(workers);
    for (unsigned i = 0; i < workers; ++i)
        _impl->workers.emplace_back([this, impl = _impl.get()] { impl->WorkerLoop(this); });
}

ThreadPool::~ThreadPool() {
    std::deque<QueuedWork> unstarted;
    {
        std::lock_guard lock(_impl->mutex);
        _impl->stopping = true;
        // With the queue emptied under the lock, a worker ends after the item it is on, and Run
        // turns new work away.
        unstarted.swap(_impl->queue);
    }
    _impl->wake.notify_all();
    // Work that sleeps wakes now rather than when its sleep ends.
    _impl->stopSource.request_stop();
    // Work that never began ends Cancelled, so nobody waits on it for ever.
    for (auto& item : unstarted) Finish(*item.task, PoolTaskStatus::Cancelled, nullptr);
    // The threads use _impl, so they must all have ended before it is freed.
    for (auto& worker : _impl->workers) worker.join();
}

std::shared_ptr<PoolTask> ThreadPool::Run(std::function<void(std::stop_token)> work, std::stop_token token) {
    auto task = std::make_shared<PoolTask>(std::make_shared<PoolTask::State>());
    if (!work) {
        Finish(*task, PoolTaskStatus::Completed, nullptr);
        return task;
    }
    {
        std::lock_guard lock(_impl->mutex);
        // Checked under the same lock the destructor takes to set it: work is either queued before
        // the stop, to be run or swapped out there, or ends Cancelled below.
        if (!_impl->stopping) {
            _impl->queue.push_back({task, std::move(work), std::move(token)});
            _impl->wake.notify_one();
            return task;
        }
    }
    Finish(*task, PoolTaskStatus::Cancelled, nullptr);
    return task;
}

unsigned ThreadPool::WorkerCount() const { return static_cast<unsigned>(_impl->workers.size()); }

std::stop_token ThreadPool::StopToken() const { return _impl->stopSource.get_token(); }

ThreadPool* ThreadPool::Current() { return t_currentPool; }

}  // namespace engine

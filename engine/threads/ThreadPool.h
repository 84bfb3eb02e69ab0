// A fixed pool of worker threads (at least 4) with cancellation through
// std::stop_token, task status, continuations and exception capture. A task
// whose token is cancelled before it begins never begins and ends Cancelled.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>

namespace engine {

enum class PoolTaskStatus { Pending = 0, Running = 1, Completed = 2, Faulted = 3, Cancelled = 4 };

class PoolTask {
public:
    PoolTaskStatus Status() const;
    bool IsDone() const;  // Completed, Faulted or Cancelled
    bool IsFaulted() const { return Status() == PoolTaskStatus::Faulted; }
    // The exception that faulted the task, or null.
    std::exception_ptr Exception() const;
    // Blocks until done. For tests and shutdown only; never on the main thread in game code.
    void Wait() const;
    // Runs `continuation` on the thread that ends the task (a pool thread), or at
    // once on the caller when the task is already done. Runs however it ended.
    void ContinueWith(std::function<void(PoolTask&)> continuation);

    // Internal: used by the pool.
    struct State;
    explicit PoolTask(std::shared_ptr<State> state) : _state(std::move(state)) {}
    const std::shared_ptr<State>& GetState() const { return _state; }

private:
    std::shared_ptr<State> _state;
};

class ThreadPool {
public:
    static ThreadPool& Shared();

    explicit ThreadPool(unsigned workers);
    ~ThreadPool();  // finishes queued work's cancellation and joins
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Queues `work`; the returned handle is shared with the pool (shared_ptr:
    // both the caller and the worker hold it until the task ends).
    std::shared_ptr<PoolTask> Run(std::function<void(std::stop_token)> work, std::stop_token token = {});
    unsigned WorkerCount() const;

    // Stops when the pool begins to stop (it is being destroyed, at exit for
    // the shared pool). Work that sleeps or waits should wake on it, so that
    // stopping never waits out a sleeping task.
    std::stop_token StopToken() const;
    // The pool whose worker runs the calling thread; null off the pool.
    static ThreadPool* Current();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine

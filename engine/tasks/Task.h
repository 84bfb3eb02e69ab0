// Awaitable tasks: C++20 coroutines that start at once (the body runs up to
// its first suspension inside the call) and are resumed on the main thread.
// Pool work (RunOnPool) resumes its awaiter through MainThreadDispatcher::Post;
// Delay and WaitFor resume inside TaskTimers::Advance, which the frame loop
// calls once per frame on the main thread with the frame's scaled seconds.
//
// Ownership: the Task handle and the running coroutine share the frame; it is
// freed when the body has finished and the handle is gone. A handle dropped
// while its task still runs detaches it, as FireAndForget does: the task runs
// on, and a failure it ends with is logged as an error. TaskTimers::Reset ends
// every wait with TaskCancelled, so abandoned tasks unwind and free their frames.
//
// Sections: TaskTimers, AggregateError, the promise, Task<T>, awaiters,
// Delay / RunOnPool / WhenAll / FireAndForget.
#pragma once

#include <atomic>
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/tasks/WaitFor.h"
#include "engine/threads/ThreadPool.h"
#include "engine/threads/Threads.h"

namespace engine {

// The clock and poll list of awaitable tasks. The frame loop calls Advance
// once per frame, on the main thread, with the frame's scaled delta; Delay
// waits end there on the first Advance that reaches their time, and WaitFor
// operations are tested there once each. Tests call it by hand.
class TaskTimers {
public:
    static void Advance(double deltaSeconds);
    // Seconds advanced since the start (or the last Reset).
    static double Now();
    // Waits (timers and polls) not yet ended.
    static std::size_t PendingCount();
    // Ends every wait by throwing TaskCancelled into its coroutine (so it
    // unwinds and its frame is freed), then sets the clock back to 0. The
    // engine's reset calls it between tests and at shutdown.
    static void Reset();

    // Used by the awaiters below: `cancelled` lives in the waiting frame and is
    // set before a Reset resumes it.
    static void AddTimer(double seconds, std::coroutine_handle<> waiting, bool* cancelled);
    static void AddPoll(std::function<bool()> isDone, std::coroutine_handle<> waiting, bool* cancelled);
};

// Thrown out of a Delay or WaitFor that TaskTimers::Reset ended. A task that
// fails with it is not logged by fire-and-forget: nobody is left to care.
class TaskCancelled : public std::runtime_error {
public:
    TaskCancelled() : std::runtime_error("The task was cancelled by a reset of the task timers.") {}
};

// The failure of WhenAll when one or more of its tasks failed: every failure,
// in task order; what() joins their messages with "; ".
class AggregateError : public std::exception {
public:
    explicit AggregateError(std::vector<std::exception_ptr> errors);
    const char* what() const noexcept override { return _message.c_str(); }
    const std::vector<std::exception_ptr>& Errors() const { return _errors; }

private:
    std::vector<std::exception_ptr> _errors;
    std::string _message;
};

template <class T = void>
class Task;

namespace detail {

// Resumes `waiting` when `operation` reports done, tested once per frame.
template <class Operation>
struct PollAwaiter {
    const Operation* operation;
    bool cancelled = false;
    bool await_ready() const { return operation->IsDone(); }
    void await_suspend(std::coroutine_handle<> waiting) {
        TaskTimers::AddPoll([op = operation] { return op->IsDone(); }, waiting, &cancelled);
    }
    void await_resume() const {
        if (cancelled) throw TaskCancelled();
    }
};

class TaskPromiseBase {
public:
    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept {
            return self.promise().Finish(self);
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { _exception = std::current_exception(); }

    template <class Awaitable>
    Awaitable&& await_transform(Awaitable&& awaitable) noexcept {
        return std::forward<Awaitable>(awaitable);
    }
    template <class Operation>
    PollAwaiter<Operation> await_transform(WaitForOperation<Operation> wait) noexcept {
        return {wait.operation};
    }

    bool IsDone() const { return _continuation.load(std::memory_order_acquire) == DoneMark(); }
    const std::exception_ptr& Exception() const { return _exception; }

    // Arranges for `waiting` to resume when the body ends; false when it has
    // ended already (the awaiter goes on at once).
    bool SetContinuation(std::coroutine_handle<> waiting) {
        void* expected = nullptr;
        if (_continuation.compare_exchange_strong(expected, waiting.address(), std::memory_order_acq_rel)) return true;
        if (expected == DoneMark()) return false;
        throw std::logic_error("A task is already awaited by another coroutine; await it once.");
    }

    // The handle lets go of its share of the frame.
    static void Release(std::coroutine_handle<> self, TaskPromiseBase& promise) {
        if (promise._shares.fetch_sub(1, std::memory_order_acq_rel) == 1) self.destroy();
    }

    // The body ended: wakes the awaiter and lets go of the body's share.
    std::coroutine_handle<> Finish(std::coroutine_handle<> self) noexcept;

    static bool IsCancellation(const std::exception_ptr& error) noexcept {
        try {
            std::rethrow_exception(error);
        } catch (const TaskCancelled&) {
            return true;
        } catch (...) {
            return false;
        }
    }

private:
    static void* DoneMark() {
        static char mark;
        return &mark;
    }

    // nullptr: running, nobody waits; DoneMark(): finished; else the awaiter.
    std::atomic<void*> _continuation{nullptr};
    // The body and the handle; the last to let go frees the frame.
    std::atomic<int> _shares{2};
    std::exception_ptr _exception;
};

inline std::coroutine_handle<> TaskPromiseBase::Finish(std::coroutine_handle<> self) noexcept {
    void* waiting = _continuation.exchange(DoneMark(), std::memory_order_acq_rel);
    // Only the body still holds the frame: nobody can ever look at this failure.
    if (_shares.load(std::memory_order_acquire) == 1 && _exception && !IsCancellation(_exception))
        Log::CaughtException("A fire-and-forget task failed: " + DescribeException(_exception), _exception);
    // NOTE: nothing of the frame may be touched after this line; the handle
    // (or we) may free it.
    if (_shares.fetch_sub(1, std::memory_order_acq_rel) == 1) self.destroy();
    if (!waiting) return std::noop_coroutine();
    auto next = std::coroutine_handle<>::from_address(waiting);
    if (IsMainThread()) return next;
    MainThreadDispatcher::Post([next] { next.resume(); });
    return std::noop_coroutine();
}

template <class T>
class TaskPromise : public TaskPromiseBase {
public:
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& value) {
        _value.emplace(std::forward<U>(value));
    }
    T& Value() {
        if (Exception()) std::rethrow_exception(Exception());
        return *_value;
    }

private:
    std::optional<T> _value;
};

template <>
class TaskPromise<void> : public TaskPromiseBase {
public:
    Task<void> get_return_object();
    void return_void() {}
    void Value() {
        if (Exception()) std::rethrow_exception(Exception());
    }
};

}  // namespace detail

// The handle of an awaitable task. Move-only. `co_await task` gives the result
// (a reference for a named task, the value for a temporary) or rethrows the
// task's exception in the awaiter. One coroutine awaits a task at a time.
template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle handle) : _handle(handle) {}
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Drop();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Drop(); }

    bool Valid() const { return static_cast<bool>(_handle); }
    bool IsDone() const { return _handle && _handle.promise().IsDone(); }
    bool IsFaulted() const { return IsDone() && _handle.promise().Exception() != nullptr; }
    bool IsCompletedSuccessfully() const { return IsDone() && !_handle.promise().Exception(); }
    std::exception_ptr Exception() const { return IsDone() ? _handle.promise().Exception() : nullptr; }

    // The result of a finished task; rethrows its failure. Asking before the
    // task is done is a programming error.
    decltype(auto) Result() const {
        RequireDone();
        if constexpr (std::is_void_v<T>) {
            _handle.promise().Value();
        } else {
            return static_cast<const T&>(_handle.promise().Value());
        }
    }

    auto operator co_await() const& { return Awaiter<false>{RequireValid()}; }
    auto operator co_await() && { return Awaiter<true>{RequireValid()}; }

    // Lets go of the frame without waiting: the task runs on (see the header).
    void Detach() { Drop(); }

private:
    template <bool TakeValue>
    struct Awaiter {
        Handle handle;
        bool await_ready() const { return handle.promise().IsDone(); }
        bool await_suspend(std::coroutine_handle<> waiting) const { return handle.promise().SetContinuation(waiting); }
        decltype(auto) await_resume() const {
            if constexpr (std::is_void_v<T>) {
                handle.promise().Value();
            } else if constexpr (TakeValue) {
                return T(std::move(handle.promise().Value()));
            } else {
                return static_cast<T&>(handle.promise().Value());
            }
        }
    };

    Handle RequireValid() const {
        if (!_handle) throw std::logic_error("Awaiting an empty task.");
        return _handle;
    }
    void RequireDone() const {
        if (!IsDone()) throw std::logic_error("Task result asked for before the task finished.");
    }
    void Drop() {
        if (!_handle) return;
        const Handle handle = std::exchange(_handle, {});
        detail::TaskPromiseBase::Release(handle, handle.promise());
    }

    Handle _handle;
};

namespace detail {

template <class T>
Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}

inline Task<void> TaskPromise<void>::get_return_object() {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}

struct DelayAwaiter {
    double seconds;
    bool cancelled = false;
    bool await_ready() const { return seconds <= 0; }
    void await_suspend(std::coroutine_handle<> waiting) { TaskTimers::AddTimer(seconds, waiting, &cancelled); }
    void await_resume() const {
        if (cancelled) throw TaskCancelled();
    }
};

// Runs `work` on the shared pool; the awaiter resumes on the main thread.
template <class T>
struct PoolAwaiter {
    explicit PoolAwaiter(std::function<T()> poolWork) : work(std::move(poolWork)) {}

    std::function<T()> work;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> result{};
    std::exception_ptr error;

    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> waiting) {
        // NOTE: `this` lives in the waiting frame, which stays suspended until
        // the posted resume runs on the main thread.
        auto pooled = ThreadPool::Shared().Run([this](std::stop_token) {
            try {
                if constexpr (std::is_void_v<T>) {
                    work();
                } else {
                    result.emplace(work());
                }
            } catch (...) {
                error = std::current_exception();
            }
        });
        pooled->ContinueWith([this, waiting](PoolTask& ended) {
            if (ended.Status() == PoolTaskStatus::Cancelled)
                error = std::make_exception_ptr(std::runtime_error("Pool work was cancelled before it began."));
            MainThreadDispatcher::Post([waiting] { waiting.resume(); });
        });
    }
    T await_resume() {
        if (error) std::rethrow_exception(error);
        if constexpr (!std::is_void_v<T>) return std::move(*result);
    }
};

}  // namespace detail

// Ends after `seconds` of scaled game time (TaskTimers); 0 or less ends at once.
inline Task<void> Delay(double seconds) { co_await detail::DelayAwaiter{seconds}; }

// Runs `work` on ThreadPool::Shared(); the task ends on the main thread with
// its result or its exception.
template <class Work, class T = std::invoke_result_t<Work&>>
requires(!std::is_void_v<T>) Task<T> RunOnPool(Work work) {
    co_return co_await detail::PoolAwaiter<T>{std::function<T()>(std::move(work))};
}
template <class Work, class T = std::invoke_result_t<Work&>>
requires std::is_void_v<T> Task<void> RunOnPool(Work work) {
    co_await detail::PoolAwaiter<void>{std::function<void()>(std::move(work))};
}

// Results in the order of `tasks`; when any failed, an AggregateError with
// every failure once all have ended.
template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<T> results;
    results.reserve(tasks.size());
    std::vector<std::exception_ptr> errors;
    for (auto& task : tasks) {
        try {
            results.push_back(co_await std::move(task));
        } catch (...) {
            errors.push_back(std::current_exception());
        }
    }
    if (!errors.empty()) throw AggregateError(std::move(errors));
    co_return results;
}
Task<void> WhenAll(std::vector<Task<void>> tasks);

// Lets the task run to its end unobserved; a failure is logged as an error.
template <class T>
void FireAndForget(Task<T> task) {
    if (!task.Valid()) return;
    if (task.IsDone()) {
        if (task.IsFaulted() && !detail::TaskPromiseBase::IsCancellation(task.Exception()))
            Log::CaughtException("A fire-and-forget task failed: " + DescribeException(task.Exception()),
                                 task.Exception());
        return;
    }
    task.Detach();
}

}  // namespace engine

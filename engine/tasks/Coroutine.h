// Frame-driven tasks: C++20 coroutines started on a component with
// Component::StartCoroutine. The first segment runs inside StartCoroutine;
// after that each task is resumed once per frame (after Update, in start
// order) when what it waits for has come. Every wait lasts at least until the
// next frame. A task stops when its owner is destroyed or its object is
// deactivated (not when the component is only disabled), when its handle is
// stopped, or when it throws: the exception is logged naming the owner.
//
//   engine::Coroutine Blink() {
//       co_await engine::WaitForSeconds{0.5};
//       co_await Fade();                      // nested: runs now, resumes us when done
//       co_await engine::WaitFor(loadOperation);
//   }
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/tasks/WaitFor.h"

namespace engine {

class Component;

struct WaitForSeconds {
    double seconds;  // scaled game time
};
struct WaitForSecondsRealtime {
    double seconds;  // the clock's own seconds, not scaled
};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};
struct NextFrame {};

namespace detail {
struct CoroutineTask;
}

// A weak, copyable handle to a running frame-driven task.
class CoroutineHandle {
public:
    CoroutineHandle() = default;
    bool IsRunning() const;
    void Stop();
    // The component that started the task; null once it has ended.
    const Component* Owner() const;

private:
    friend struct CoroutineScheduler;
    // Weak: the scheduler owns the task; a handle outliving it reads as ended.
    explicit CoroutineHandle(std::weak_ptr<detail::CoroutineTask> task) : _task(std::move(task)) {}
    std::weak_ptr<detail::CoroutineTask> _task;
};

class [[nodiscard]] Coroutine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // What the innermost suspended frame waits for; null `ready` is one frame.
    struct Wait {
        std::function<bool()> ready;
        long long frame = 0;  // the frame it began in; resumption waits for a later one
    };

    struct WaitAwaiter {
        promise_type& promise;
        std::function<bool()> ready;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle) noexcept;
        void await_resume() const noexcept {}
    };

    // Runs a nested coroutine at once; the outer frame resumes when it ends
    // and sees its exception, if any.
    struct NestedAwaiter {
        Handle inner;
        bool await_ready() const noexcept { return !inner || inner.done(); }
        std::coroutine_handle<> await_suspend(Handle outer) noexcept;
        void await_resume() const {
            if (inner && inner.promise().error) std::rethrow_exception(inner.promise().error);
        }
    };

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle self) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::CoroutineTask* task = nullptr;
        Handle parent;
        std::exception_ptr error;
        Wait wait;

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        WaitAwaiter await_transform(WaitForSeconds request);
        WaitAwaiter await_transform(WaitForSecondsRealtime request);
        WaitAwaiter await_transform(WaitUntil request);
        WaitAwaiter await_transform(WaitWhile request);
        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(const CoroutineHandle& handle);
        NestedAwaiter await_transform(Coroutine&& nested) { return {nested._handle}; }
        template <class Operation>
        WaitAwaiter await_transform(WaitForOperation<Operation> request) {
            return {*this, [op = request.operation] { return op->IsDone(); }};
        }
    };

    Coroutine() = default;
    Coroutine(Coroutine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Coroutine() {
        if (_handle) _handle.destroy();
    }

private:
    friend struct CoroutineScheduler;
    explicit Coroutine(Handle handle) : _handle(handle) {}
    Handle Release() { return std::exchange(_handle, {}); }
    Handle _handle;
};

// Engine-internal: the list of running frame-driven tasks.
struct CoroutineScheduler {
    static CoroutineHandle Start(Component& owner, Coroutine routine);
    // Resumes every task whose wait is over; called once per frame by the loop.
    static void Advance();
    static void StopAllOf(const Component* owner);
    static std::size_t RunningCount();
    // Stops every task (Application::Reset).
    static void Reset();
};

}  // namespace engine

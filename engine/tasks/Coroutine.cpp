#include "engine/tasks/Coroutine.h"

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/detail/Lifecycle.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"

namespace engine {

namespace detail {

struct CoroutineTask {
    Component* owner = nullptr;
    Coroutine::Handle top;      // owned; destroying it destroys the nested frames too
    Coroutine::Handle current;  // the innermost frame, the one that waits
    bool running = false;
    bool ended = false;

    ~CoroutineTask() {
        if (top) top.destroy();
    }
};

}  // namespace detail

namespace {

using detail::CoroutineTask;

// Time waits compare with a little slack: 30 steps of 1/30 s sum to a hair
// under 1.0, and a one-second wait must still end on the thirtieth frame.
constexpr double kTimeSlack = 1e-9;

// Leaked on purpose: components freed during static destruction still reach it.
std::vector<std::shared_ptr<CoroutineTask>>& Tasks() {
    static auto* tasks = new std::vector<std::shared_ptr<CoroutineTask>>();
    return *tasks;
}

void FreeFrames(CoroutineTask& task) {
    task.ended = true;
    task.current = {};
    if (task.top) std::exchange(task.top, {}).destroy();
}

void LogFailure(const CoroutineTask& task, const std::exception_ptr& error) {
    Log::CaughtException(
        Log::Format("Exception in {0} coroutine: {1}", task.owner->ToString(), DescribeException(error)), error);
}

void End(CoroutineTask& task) {
    if (task.ended) return;
    if (task.running) {
        // NOTE: a task that stops itself (or destroys its owner) is still on
        // the stack; its frames are freed when the segment returns to Resume.
        task.ended = true;
        return;
    }
    FreeFrames(task);
}

void Resume(const std::shared_ptr<CoroutineTask>& task) {
    task->running = true;
    task->current.resume();
    task->running = false;
    if (task->top && task->top.done()) {
        if (task->top.promise().error && !task->ended) LogFailure(*task, task->top.promise().error);
        task->ended = true;
    }
    if (task->ended) FreeFrames(*task);
}

}  // namespace

// --- Awaiters --------------------------------------------------------------

void Coroutine::WaitAwaiter::await_suspend(Handle) noexcept {
    promise.wait.ready = std::move(ready);
    promise.wait.frame = Lifecycle::CurrentFrame();
}

std::coroutine_handle<> Coroutine::NestedAwaiter::await_suspend(Handle outer) noexcept {
    auto& promise = inner.promise();
    promise.parent = outer;
    promise.task = outer.promise().task;
    if (promise.task) promise.task->current = inner;
    return inner;
}

std::coroutine_handle<> Coroutine::FinalAwaiter::await_suspend(Handle self) noexcept {
    auto& promise = self.promise();
    if (!promise.parent) return std::noop_coroutine();
    if (promise.task) promise.task->current = promise.parent;
    return promise.parent;
}

Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(WaitForSeconds request) {
    const double end = Time::TimeSinceStart() + request.seconds;
    return {*this, [end] { return Time::TimeSinceStart() + kTimeSlack >= end; }};
}

Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(WaitForSecondsRealtime request) {
    const double end = Time::RealtimeSinceStartup() + request.seconds;
    return {*this, [end] { return Time::RealtimeSinceStartup() + kTimeSlack >= end; }};
}

Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(WaitUntil request) {
    return {*this, std::move(request.predicate)};
}

Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(WaitWhile request) {
    return {*this, [predicate = std::move(request.predicate)] { return !predicate(); }};
}

Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(NextFrame) { return {*this, nullptr}; }

Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(const CoroutineHandle& handle) {
    return {*this, [handle] { return !handle.IsRunning(); }};
}

// --- Handle ----------------------------------------------------------------

bool CoroutineHandle::IsRunning() const {
    auto task = _task.lock();
    return task && !task->ended;
}

void CoroutineHandle::Stop() {
    if (auto task = _task.lock()) End(*task);
}

const Component* CoroutineHandle::Owner() const {
    auto task = _task.lock();
    return task && !task->ended ? task->owner : nullptr;
}

// --- Scheduler -------------------------------------------------------------

CoroutineHandle CoroutineScheduler::Start(Component& owner, Coroutine routine) {
    Coroutine::Handle top = routine.Release();
    if (!top) return {};
    if (!owner.IsAlive()) {
        top.destroy();
        Log::Error("Coroutine couldn't be started because {0} is destroyed.", owner.ToString());
        return {};
    }
    if (!owner.GetObject().ActiveInHierarchy() || !Lifecycle::InScene(owner.GetObject())) {
        top.destroy();
        Log::Error("Coroutine couldn't be started because the game object '{0}' is inactive.", owner.Name());
        return {};
    }
    auto task = std::make_shared<CoroutineTask>();
    task->owner = &owner;
    task->top = top;
    task->current = top;
    top.promise().task = task.get();
    Tasks().push_back(task);
    Resume(task);
    return CoroutineHandle(task);
}

void CoroutineScheduler::Advance() {
    auto& tasks = Tasks();
    const long long frame = Lifecycle::CurrentFrame();
    // Tasks started during this pass ran their first segment already and wait
    // at least until the next frame.
    const std::size_t count = tasks.size();
    for (std::size_t i = 0; i < count && i < tasks.size(); ++i) {
        std::shared_ptr<CoroutineTask> task = tasks[i];
        if (task->ended || task->running) continue;
        auto& wait = task->current.promise().wait;
        if (wait.frame >= frame) continue;
        if (wait.ready) {
            bool ready = false;
            try {
                ready = wait.ready();
            } catch (...) {
                LogFailure(*task, std::current_exception());
                End(*task);
                continue;
            }
            if (!ready) continue;
        }
        wait.ready = nullptr;
        Resume(task);
    }
    std::erase_if(tasks, [](const auto& t) { return t->ended; });
}

void CoroutineScheduler::StopAllOf(const Component* owner) {
    // A copy: freeing a frame may run destructors that start or stop tasks.
    // Ended tasks leave the list in Advance, which may be walking it now.
    auto tasks = Tasks();
    for (auto& task : tasks)
        if (task->owner == owner) End(*task);
}

std::size_t CoroutineScheduler::RunningCount() {
    return static_cast<std::size_t>(
        std::count_if(Tasks().begin(), Tasks().end(), [](const auto& t) { return !t->ended; }));
}

void CoroutineScheduler::Reset() {
    auto tasks = std::move(Tasks());
    Tasks().clear();
    for (auto& task : tasks) End(*task);
}

}  // namespace engine

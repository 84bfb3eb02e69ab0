/*
 * Keeps a game clock and the coroutines suspended on it, and resumes them when their wait is over.
 * AddTimer and AddPoll store a coroutine handle beside a pointer to a flag in its frame; Advance
 * takes entries out under the mutex and resumes them with it released. Reset empties the same
 * lists but raises each flag first, which makes the awaiter throw. WhenAll awaits its tasks in
 * turn and bundles their failures into one AggregateError.
 */
#include "engine/tasks/Task.h"

#include <algorithm>
#include <mutex>

namespace engine {

namespace {

// Sums of many frame deltas drift below the exact total (30 x 1/30 < 1.0), so
// a wait ends when it is this close to its time.
constexpr double kTimeTolerance = 1e-9;

struct Timer {
    double due;
    std::uint64_t order;
    std::coroutine_handle<> waiting;
    bool* cancelled;
};

struct Poll {
    std::function<bool()> isDone;
    std::coroutine_handle<> waiting;
    bool* cancelled;
};

// A reset whose cancelled tasks keep starting new waits gives up after this
// many rounds rather than spin for ever.
constexpr int kResetRounds = 100;

struct TimerState {
    std::mutex mutex;
    double now = 0;
    std::uint64_t nextOrder = 0;
    std::vector<Timer> timers;
    std::vector<Poll> polls;
};

TimerState& Timers() {
    static TimerState state;
    return state;
}

// The caller must hold state.mutex. Waits not yet due move to the front; the tail is cut off and
// returned. With the clock at 0.9999999999 a wait due at 1.0 is in the tail, since 1.0 is not
// above the clock plus 1e-9.
std::vector<Timer> TakeDueTimers(TimerState& state) {
    std::vector<Timer> due;
    auto split = std::stable_partition(state.timers.begin(), state.timers.end(),
                                       [&](const Timer& t) { return t.due > state.now + kTimeTolerance; });
    due.assign(split, state.timers.end());
    state.timers.erase(split, state.timers.end());
    // Waits due at 0.3, 0.1 and 0.3, all reached in one Advance, resume as 0.1, then both 0.3 in
    // the order they were added.
    std::sort(due.begin(), due.end(),
              [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    return due;
}

std::string JoinMessages(const std::vector<std::exception_ptr>& errors) {
    std::string message;
    for (const auto& error : errors) {
        if (!message.empty()) message += "; ";
        message += DescribeException(error);
    }
    return message;
}

}  // namespace

void TaskTimers::Advance(double deltaSeconds) {
    auto& state = Timers();
    std::vector<Timer> due;
    std::vector<Poll> polls;
    {
        std::lock_guard lock(state.mutex);
        state.now += deltaSeconds;
        due = TakeDueTimers(state);
        polls.swap(state.polls);
    }
    // Resumed outside the lock: a resumed task may start new waits, which
    // belong to a later Advance.
    for (const auto& timer : due) timer.waiting.resume();

    std::vector<Poll> stillWaiting;
    for (auto& poll : polls) {
        // The due timers have already run, so an operation finished by one of them is seen as done
        // in this same Advance.
        if (poll.isDone()) {
            poll.waiting.resume();
        } else {
            stillWaiting.push_back(std::move(poll));
        }
    }
    std::lock_guard lock(state.mutex);
    // Earlier polls stay ahead of the ones added while this Advance ran.
    for (auto& poll : state.polls) stillWaiting.push_back(std::move(poll));
    state.polls = std::move(stillWaiting);
}

double TaskTimers::Now() {
    auto& state = Timers();
    std::lock_guard lock(state.mutex);
    return state.now;
}

std::size_t TaskTimers::PendingCount() {
    auto& state = Timers();
    std::lock_guard lock(state.mutex);
    return state.timers.size() + state.polls.size();
}

void TaskTimers::Reset() {
    auto& state = Timers();
    // A task that catches the cancellation and waits again lands in the emptied lists, so the next
    // round ends that wait too.
    for (int round = 0; round < kResetRounds; ++round) {
        std::vector<Timer> timers;
        std::vector<Poll> polls;
        {
            std::lock_guard lock(state.mutex);
            timers.swap(state.timers);
            polls.swap(state.polls);
        }
        if (timers.empty() && polls.empty()) break;
        // Resumed outside the lock: the unwinding tasks may wake others.
        for (const auto& timer : timers) {
            *timer.cancelled = true;
            timer.waiting.resume();
        }
        for (const auto& poll : polls) {
            *poll.cancelled = true;
            poll.waiting.resume();
        }
    }
    std::lock_guard lock(state.mutex);
    if (!state.timers.empty() || !state.polls.empty())
        Log::Error("Task timers reset: {0} waits kept starting again and were dropped.",
                   state.timers.size() + state.polls.size());
    state.now = 0;
    state.timers.clear();
    state.polls.clear();
}

void TaskTimers::AddTimer(double seconds, std::coroutine_handle<> waiting, bool* cancelled) {
    auto& state = Timers();
    std::lock_guard lock(state.mutex);
    // Counted from the clock as the last Advance left it: 0.5 seconds asked for at 2.0 is due at
    // 2.5.
    state.timers.push_back({state.now + seconds, state.nextOrder++, waiting, cancelled});
}

void TaskTimers::AddPoll(std::function<bool()> isDone, std::coroutine_handle<> waiting, bool* cancelled) {
    auto& state = Timers();
    std::lock_guard lock(state.mutex);
    state.polls.push_back({std::move(isDone), waiting, cancelled});
}

// _errors is declared before _message and so is initialised first; JoinMessages reads the filled
// member, not the moved-from parameter.
AggregateError::AggregateError(std::vector<std::exception_ptr> errors)
    : _errors(std::move(errors)), _message(JoinMessages(_errors)) {}

// Tasks start when they are created, so awaiting them in turn still lets them overlap: delays of 1
// and 3 seconds take 3 in all, not 4. A failure is stored and the loop goes on; an empty list ends
// at once.
Task<void> WhenAll(std::vector<Task<void>> tasks) {
    std::vector<std::exception_ptr> errors;
    for (auto& task : tasks) {
        try {
            co_await std::move(task);
        } catch (...) {
            errors.push_back(std::current_exception());
        }
    }
    if (!errors.empty()) throw AggregateError(std::move(errors));
}

}  // namespace engine

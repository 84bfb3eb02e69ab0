/*
 * Fires delayed and repeating callbacks from one shared list, timed by Time::TimeSinceStart. Add
 * appends an entry, the cancel calls just mark entries, and Advance fires what is due and then
 * erases the marked ones. The list has no lock, so all of these calls belong on one thread.
 */
#include "engine/loop/RepeatingCalls.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"

namespace engine {

namespace {

struct Call {
    RepeatingCallId id;
    // Not owned. It is compared as a key and read only when a call throws, so its entries must be
    // cancelled before the component is freed.
    const Component* owner;
    std::function<void()> call;
    double due;
    double interval;
    bool cancelled = false;
};

struct State {
    // Shared so a call being fired stays alive while it cancels itself.
    std::vector<std::shared_ptr<Call>> calls;
    RepeatingCallId nextId = 0;
};

// Leaked on purpose: components freed during static destruction still reach it.
State& Calls() {
    static auto* state = new State();
    return *state;
}

constexpr double kTimeSlack = 1e-9;

}  // namespace

RepeatingCallId RepeatingCalls::Add(Component& owner, std::function<void()> call, double firstDelay, double interval) {
    if (!owner.IsAlive() || !call) return 0;
    auto entry = std::make_shared<Call>();
    // Ids start at 1, which leaves 0 to mean that nothing was added.
    entry->id = ++Calls().nextId;
    entry->owner = &owner;
    entry->call = std::move(call);
    entry->due = Time::TimeSinceStart() + std::max(0.0, firstDelay);
    entry->interval = interval;
    Calls().calls.push_back(entry);
    return entry->id;
}

void RepeatingCalls::Cancel(const Component* owner, RepeatingCallId id) {
    for (auto& c : Calls().calls)
        if (c->id == id && c->owner == owner) c->cancelled = true;
}

void RepeatingCalls::CancelAllOf(const Component* owner) {
    for (auto& c : Calls().calls)
        if (c->owner == owner) c->cancelled = true;
}

void RepeatingCalls::Advance(bool paused) {
    auto& calls = Calls().calls;
    if (!paused) {
        const double now = Time::TimeSinceStart();
        const std::size_t count = calls.size();
        // Calls added by a callback lie past count and wait for the next Advance; the second test
        // covers a callback that empties the list through Reset.
        for (std::size_t i = 0; i < count && i < calls.size(); ++i) {
            std::shared_ptr<Call> c = calls[i];
            if (c->cancelled || now + kTimeSlack < c->due) continue;
            if (c->interval > 0) {
                // With due 1.0 and interval 0.5, a now of 1.2 gives 1.5 and keeps the beat, while
                // a now of 3.0 gives 3.5.
                c->due += c->interval;
                // After a long stall (or a pause) fire once and pick the rhythm up
                // again rather than catching up in a burst.
                if (c->due + kTimeSlack <= now) c->due = now + c->interval;
            } else {
                // An interval of zero or less makes a call that fires once.
                c->cancelled = true;
            }
            try {
                c->call();
            } catch (...) {
                Log::CaughtException(Log::Format("Exception in {0}.InvokeRepeating: {1}", c->owner->ToString(),
                                                 DescribeException(std::current_exception())),
                                     std::current_exception());
            }
        }
    }
    std::erase_if(calls, [](const auto& c) { return c->cancelled; });
}

std::size_t RepeatingCalls::Count() {
    return static_cast<std::size_t>(
        std::count_if(Calls().calls.begin(), Calls().calls.end(), [](const auto& c) { return !c->cancelled; }));
}

// nextId keeps counting, so an id from before the reset cannot cancel a later call.
void RepeatingCalls::Reset() { Calls().calls.clear(); }

}  // namespace engine

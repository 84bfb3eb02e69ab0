/*
 * Runs tweens kept in one shared registry, a vector of states with an index from id to position.
 * The factories build a state and Add gives it an id; a handle holds only that id and looks the
 * state up again in each setter. Advance walks the vector by position, and Step waits out the
 * delay, reads the start, applies the eased value and runs the callbacks. Finishing or cancelling
 * only marks a state as ended. Compact erases marked states after the pass, since erasing during
 * it would shift the positions in use.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"

namespace engine {

namespace {

enum class Kind { Move, Path, Scale, Rotate, Value };

struct TweenState {
    TweenId id = 0;
    Kind kind = Kind::Value;
    // Tells a value tween made without a target from one whose target is gone; only the second
    // must end early.
    bool hasTarget = false;
    Ref<SceneObject> target;
    EaseType ease = EaseType::Linear;
    double delay = 0;
    double elapsed = 0;  // seconds into the current step, after the delay
    bool begun = false;
    bool ended = false;
    long long madeInFrame = 0;
    std::function<void()> onComplete;
    std::function<void(float)> onUpdate;
    // Move, Scale: from/to; Rotate and Value: x of from/to.
    Vector3 from, to;
    // Filled for Path only, with one entry per duration. The other kinds have a single duration
    // and so a single step.
    std::vector<Vector3> points;
    std::vector<double> durations;
    std::size_t step = 0;
};

struct Registry {
    std::vector<TweenState> tweens;
    std::unordered_map<TweenId, std::size_t> index;  // id -> position in `tweens`
    // Starts at 1 because a handle with id 0 is not valid.
    TweenId nextId = 1;
    bool advancing = false;
};

Registry& Live() {
    static Registry registry;
    return registry;
}

// An ended tween counts as not found even while it is still stored. The pointer goes into the
// vector, so it must not be kept across an Add or a Compact.
TweenState* Find(TweenId id) {
    auto& live = Live();
    auto it = live.index.find(id);
    if (it == live.index.end()) return nullptr;
    TweenState& state = live.tweens[it->second];
    return state.ended ? nullptr : &state;
}

TweenHandle Add(TweenState state) {
    auto& live = Live();
    state.id = live.nextId++;
    state.madeInFrame = Time::FrameCount();
    // The size before the push is the position the new state will get.
    live.index[state.id] = live.tweens.size();
    live.tweens.push_back(std::move(state));
    return TweenHandle(live.tweens.back().id);
}

TweenState Targeted(Kind kind, SceneObject& target, double duration) {
    TweenState state;
    state.kind = kind;
    state.hasTarget = true;
    state.target = &target;
    state.durations = {duration};
    return state;
}

Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

// Reads where the target is when the tween (or a path step) begins.
void Begin(TweenState& t, SceneObject& target) {
    t.begun = true;
    switch (t.kind) {
        case Kind::Move:
        case Kind::Path:
            t.from = target.Position();
            break;
        case Kind::Scale:
            t.from = target.GetTransform().localScale;
            break;
        case Kind::Rotate:
            // Angles are blended as plain numbers, without wrapping: from 350 to 10 the tween
            // turns back through 180 rather than forward through 0.
            t.from.x = target.GetTransform().localRotation;
            break;
        case Kind::Value:
            break;
    }
}

void Apply(TweenState& t, SceneObject* target, float eased) {
    switch (t.kind) {
        case Kind::Move:
            target->SetPosition(Lerp(t.from, t.to, eased));
            break;
        case Kind::Path:
            target->SetPosition(Lerp(t.from, t.points[t.step], eased));
            break;
        case Kind::Scale:
            target->GetTransform().localScale = Lerp(t.from, t.to, eased);
            break;
        case Kind::Rotate:
            target->GetTransform().localRotation = t.from.x + (t.to.x - t.from.x) * eased;
            break;
        case Kind::Value:
            break;  // Step calls the update itself, guarded
    }
}

// Catching everything here keeps one failing callback from stopping the other tweens. It also lets
// Advance reach the line that clears `advancing`; left set, that flag would turn later calls into
// no-ops.
void Guarded(const char* what, TweenId id, const std::function<void()>& call) {
    try {
        call();
    } catch (...) {
        Log::CaughtException(
            Log::Format("Exception in tween {0} {1}: {2}", id, what, DescribeException(std::current_exception())),
            std::current_exception());
    }
}

// One frame of one tween. Returns true when it has ended. Time left over at
// the end of a path step carries into the next step.
bool Step(std::size_t position, double dt) {
    auto& live = Live();
    // Both lambdas index the vector afresh on each use, because a callback that adds a tween can
    // reallocate it and leave references dangling.
    auto target = [&]() -> SceneObject* { return live.tweens[position].target.Get(); };
    auto state = [&]() -> TweenState& { return live.tweens[position]; };
    if (state().ended) return true;
    if (state().hasTarget && !target()) return true;  // destroyed: nothing more to touch

    if (state().delay > 0) {
        state().delay -= dt;
        if (state().delay > 0) return false;
        // The part of the frame after the delay goes to the tween: a delay of 0.1 and a dt of 0.25
        // leave 0.15.
        dt = -state().delay;
        state().delay = 0;
    }
    for (;;) {
        TweenState& t = state();
        if (!t.begun && t.hasTarget) Begin(t, *target());
        t.begun = true;
        const double duration = t.durations[t.step];
        t.elapsed += dt;
        const bool stepDone = t.elapsed >= duration;
        // A finished step counts as exactly 1 however far the time ran over, and a zero duration
        // is never divided by.
        const double linear = duration <= 0 || stepDone ? 1.0 : t.elapsed / duration;
        const auto eased = static_cast<float>(Ease(t.ease, linear));
        const TweenId id = t.id;
        if (t.kind == Kind::Value) {
            // The callback may start or cancel tweens, which moves `tweens`.
            auto update = t.onUpdate;
            const float from = t.from.x, to = t.to.x;
            // The last call passes `to` itself, since from + (to - from) may be off by a rounding
            // error.
            if (update) Guarded("update", id, [&] { update(linear >= 1 ? to : from + (to - from) * eased); });
            // The callback may have cancelled this tween or destroyed its target, and then
            // on-complete must not run.
            if (state().ended) return true;
            if (state().hasTarget && !target()) return true;
        } else {
            Apply(t, target(), eased);
        }
        if (!stepDone) return false;
        TweenState& done = state();
        if (done.step + 1 < done.durations.size()) {
            // With a step of 0.2 seconds and 0.25 elapsed, 0.05 goes to the next step. That step
            // starts at the point just reached, not at the target's current position, and a long
            // frame can pass through several steps.
            dt = done.elapsed - duration;
            done.elapsed = 0;
            done.from = done.points[done.step];
            ++done.step;
            continue;
        }
        // Marked before the callback runs, so on-complete already sees this tween as no longer
        // tweening.
        done.ended = true;
        // Moved out to a local, because the callback may add tweens and so move the state that
        // held it.
        auto onComplete = std::move(done.onComplete);
        if (onComplete) Guarded("on-complete", id, onComplete);
        return true;
    }
}

// Erasing shifts the later states down, so the index is rebuilt from scratch.
void Compact() {
    auto& live = Live();
    std::erase_if(live.tweens, [](const TweenState& t) { return t.ended; });
    live.index.clear();
    for (std::size_t i = 0; i < live.tweens.size(); ++i) live.index[live.tweens[i].id] = i;
}

}  // namespace

TweenHandle& TweenHandle::SetEase(EaseType ease) {
    if (auto* t = Find(_id)) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(double seconds) {
    if (auto* t = Find(_id)) t->delay = std::max(0.0, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetOnComplete(std::function<void()> onComplete) {
    if (auto* t = Find(_id)) t->onComplete = std::move(onComplete);
    return *this;
}

TweenHandle Tweens::Move(SceneObject& target, Vector3 to, double duration) {
    TweenState state = Targeted(Kind::Move, target, duration);
    state.to = to;
    return Add(std::move(state));
}

TweenHandle Tweens::MovePath(SceneObject& target, std::vector<Vector3> points, std::vector<double> durations) {
    if (points.empty() || points.size() != durations.size()) {
        Log::Error("Tween path of {0}: {1} points and {2} step durations; they must be as many and not none",
                   target.Name(), points.size(), durations.size());
        // The empty handle has id 0, which no tween gets, so setters chained onto it do nothing.
        return {};
    }
    TweenState state = Targeted(Kind::Path, target, 0);
    state.points = std::move(points);
    state.durations = std::move(durations);
    return Add(std::move(state));
}

TweenHandle Tweens::Scale(SceneObject& target, Vector3 to, double duration) {
    TweenState state = Targeted(Kind::Scale, target, duration);
    state.to = to;
    return Add(std::move(state));
}

TweenHandle Tweens::Rotate(SceneObject& target, float degrees, double duration) {
    TweenState state = Targeted(Kind::Rotate, target, duration);
    state.to.x = degrees;
    return Add(std::move(state));
}

TweenHandle Tweens::Value(SceneObject* target, float from, float to, double duration,
                          std::function<void(float)> onUpdate) {
    TweenState state;
    state.kind = Kind::Value;
    if (target) {
        state.hasTarget = true;
        state.target = target;
    }
    state.from.x = from;
    state.to.x = to;
    state.durations = {duration};
    state.onUpdate = std::move(onUpdate);
    return Add(std::move(state));
}

void Tweens::Cancel(TweenId id) {
    if (auto* t = Find(id)) t->ended = true;
}

void Tweens::Cancel(const SceneObject& target) {
    for (auto& t : Live().tweens)
        if (t.hasTarget && t.target.Raw() == &target) t.ended = true;
}

bool Tweens::IsTweening(TweenId id) { return Find(id) != nullptr; }

bool Tweens::IsTweening(const SceneObject& target) {
    for (const auto& t : Live().tweens)
        if (!t.ended && t.hasTarget && t.target.Raw() == &target && t.target) return true;
    return false;
}

std::size_t Tweens::Count() {
    std::size_t n = 0;
    for (const auto& t : Live().tweens)
        if (!t.ended) ++n;
    return n;
}

void Tweens::Advance(double deltaSeconds) {
    auto& live = Live();
    // A callback that calls Advance gets nothing done: a nested pass would compact the vector
    // under the outer one.
    if (live.advancing) return;
    live.advancing = true;
    const long long frame = Time::FrameCount();
    // Tweens started by callbacks of this pass wait for the next one.
    const std::size_t count = live.tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (live.tweens[i].madeInFrame == frame) continue;
        // Step also returns true for a destroyed target without marking the state, so the mark is
        // set here for Compact.
        if (Step(i, deltaSeconds)) live.tweens[i].ended = true;
    }
    live.advancing = false;
    Compact();
}

// `nextId` is kept, so a handle from before the reset cannot match a tween made after it.
void Tweens::Reset() {
    auto& live = Live();
    live.tweens.clear();
    live.index.clear();
}

}  // namespace engine

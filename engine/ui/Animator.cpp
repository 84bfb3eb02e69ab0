/*
 * Plays keyframed clips as a state machine: one state is current, its clip time advances each
 * step, and its curves are written onto this object or its children. Step drives it all, in a
 * fixed order: enter a default state if there is none, advance time, fire the clip events that
 * were passed, apply the curves, then follow at most one transition. Behaviours and event
 * receivers run in the middle of this and may call back into the animator, so the code checks
 * after such calls that it is alive and still in the same state. Behaviour lists run parallel to
 * `states` by index, and a difference in size triggers a rebuild through Awake.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/types/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Methods.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// Keys must be in ascending time order. Times before the first key or after the last one give that
// key's value, and no keys give an empty result.
std::vector<float> Evaluate(const std::vector<Keyframe>& keys, float time) {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const auto& a = keys[i - 1];
        const auto& b = keys[i];
        if (time > b.time) continue;
        const float span = b.time - a.time;
        // Here `time` is after a and not after b. With keys 0 at 0 s and 10 at 2 s, time 0.5 gives
        // f = 0.25 and a value of 2.5.
        const float f = span > 0 ? (time - a.time) / span : 1;
        // Keys of different lengths blend only the components they share.
        std::vector<float> out(std::min(a.value.size(), b.value.size()));
        for (std::size_t k = 0; k < out.size(); ++k) out[k] = a.value[k] + (b.value[k] - a.value[k]) * f;
        return out;
    }
    return keys.back().value;
}

// Only the first of these found on the target is changed, so a CanvasGroup takes the fade in place
// of a Graphic beside it.
void SetOpacity(SceneObject& target, float alpha) {
    if (auto* group = target.GetComponent<CanvasGroup>()) {
        group->alpha = alpha;
    } else if (auto* graphic = target.GetComponent<Graphic>()) {
        graphic->color.a = alpha;
    } else if (auto* sprite = target.GetComponent<render::SpriteRenderer>()) {
        sprite->color.a = alpha;
    }
}

// Needs at least x and y. A RectTransform is moved by its anchored position and ignores z;
// otherwise a missing z keeps the current one.
void SetPosition(SceneObject& target, const std::vector<float>& v) {
    if (v.size() < 2) return;
    if (auto* rt = target.GetComponent<RectTransform>()) {
        rt->anchoredPosition = {v[0], v[1]};
        return;
    }
    auto& p = target.GetTransform().localPosition;
    p = {v[0], v[1], v.size() > 2 ? v[2] : p.z};
}

void SetScale(SceneObject& target, const std::vector<float>& v) {
    if (v.empty()) return;
    auto& s = target.GetTransform().localScale;
    // A single value scales all three axes; with two, z becomes 1 instead of keeping its old value
    // as SetPosition does.
    if (v.size() == 1)
        s = {v[0], v[0], v[0]};
    else
        s = {v[0], v[1], v.size() > 2 ? v[2] : 1.0f};
}

}  // namespace

bool Animator::HasAnimator(const SceneObject& object) {
    auto* animator = object.GetComponent<Animator>();
    return animator && animator->Enabled() && !animator->states.empty();
}

void Animator::Awake() {
    _parameters.clear();
    // Any type other than "trigger" counts as a bool. Triggers start unset whatever their default
    // says.
    for (const auto& p : parameters)
        _parameters[p.name] = {p.type == "trigger", p.type == "trigger" ? false : p.defaultBool};
    _behaviours.clear();
    for (const auto& state : states) {
        // Added even for a state without behaviours, so that `_behaviours[i]` belongs to
        // `states[i]` and the two sizes match once built.
        auto& list = _behaviours.emplace_back();
        for (const auto& name : state.behaviours) {
            auto behaviour = StateBehaviours::Create(name);
            if (!behaviour) {
                Log::Error("{0}: state {1} names an unknown behaviour {2}", ToString(), state.name, name);
                continue;
            }
            list.push_back(std::move(behaviour));
        }
    }
    _built = true;
}

void Animator::OnEnable() {
    if (!_built) Awake();
    if (restartOnEnable) WriteDefaultValues();
}

void Animator::Update() { Step(static_cast<float>(unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime())); }

// With duplicate names the first state wins; -1 means not found.
int Animator::IndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Animator::HasState(const std::string& state) const { return IndexOf(state) >= 0; }

const AnimatorState* Animator::Current() const {
    // `_current` is -1 until a state is entered; the range check also covers a `states` list that
    // has become shorter.
    return _current >= 0 && _current < static_cast<int>(states.size()) ? &states[_current] : nullptr;
}

const std::string& Animator::CurrentStateName() const {
    // Static, so the returned reference stays valid when there is no current state.
    static const std::string none;
    const auto* state = Current();
    return state ? state->name : none;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (_behaviours.size() != states.size()) Awake();
    auto it = _parameters.find(name);
    if (it == _parameters.end() || it->second.isTrigger) {
        Log::Warning("{0}: no bool parameter {1}", ToString(), name);
        return;
    }
    it->second.value = value;
}

// Does not look at the kind of parameter: a trigger that is set and not yet consumed reads as
// true. Unknown names read as false.
bool Animator::GetBool(const std::string& name) const {
    auto it = _parameters.find(name);
    return it != _parameters.end() && it->second.value;
}

void Animator::SetTrigger(const std::string& name) {
    if (_behaviours.size() != states.size()) Awake();
    auto it = _parameters.find(name);
    if (it == _parameters.end() || !it->second.isTrigger) {
        Log::Warning("{0}: no trigger parameter {1}", ToString(), name);
        return;
    }
    // Stays set across steps until a transition that names it is taken, ResetTrigger clears it or
    // the parameters are reset to their defaults.
    it->second.value = true;
}

void Animator::ResetTrigger(const std::string& name) {
    auto it = _parameters.find(name);
    if (it != _parameters.end() && it->second.isTrigger) it->second.value = false;
}

// Switches at once, without waiting for Step. Playing the state that is already current restarts
// it from time 0, and an unknown name leaves the current state running.
void Animator::Play(const std::string& state) {
    if (_behaviours.size() != states.size()) Awake();
    const int index = IndexOf(state);
    if (index < 0) {
        Log::Warning("{0}: no state {1} to play", ToString(), state);
        return;
    }
    Exit();
    Enter(index);
}

void Animator::Exit() {
    const auto* state = Current();
    if (!state) return;
    // Name and index are copied because a behaviour receives the animator and may change the
    // current state during the loop. `_current` itself is left for Enter to change.
    const std::string name = state->name;
    const int index = _current;
    for (auto& behaviour : _behaviours[index]) behaviour->OnStateExit(*this, name);
}

void Animator::Enter(int index) {
    // Set before the callbacks, so a behaviour that asks for the current state sees the new one.
    _current = index;
    _time = 0;
    if (index < 0) return;
    const AnimatorState& state = states[index];
    for (auto& behaviour : _behaviours[index]) behaviour->OnStateEnter(*this, state.name);
    // A behaviour may have switched state, in which case the nested Enter has already applied its
    // own first frame and this one must not overwrite it.
    if (!IsAlive() || _current != index) return;
    Apply(state, 0);
    // The window excludes its start, so it begins at -1 to include events placed at time 0.
    FireEvents(state, -1, 0);
}

void Animator::Apply(const AnimatorState& state, float time) {
    for (const auto& curve : state.clip.curves) {
        // An empty path means the animator's own object. A child that is not found is skipped
        // silently, as is an unknown property below.
        SceneObject* target = curve.path.empty() ? &GetObject() : GetObject().FindChild(curve.path);
        if (!target) continue;
        const auto value = Evaluate(curve.keys, time);
        if (value.empty()) continue;
        if (curve.property == "opacity")
            SetOpacity(*target, value[0]);
        else if (curve.property == "position")
            SetPosition(*target, value);
        else if (curve.property == "scale")
            SetScale(*target, value);
    }
}

// Fires events in the window from < time <= to. Successive steps share a boundary, so an event
// lying exactly on it fires once. If time runs backwards the window is empty.
void Animator::FireEvents(const AnimatorState& state, float from, float to) {
    for (const auto& event : state.clip.events) {
        if (!(event.time > from && event.time <= to)) continue;
        bool received = false;
        // Every live component that has the function receives the event; the error is logged only
        // when none does.
        for (auto* c : GetObject().LiveComponents()) {
            if (!Methods::Has(*c, event.function)) continue;
            Methods::Invoke(*c, event.function, event.argument);
            received = true;
        }
        if (!received) Log::Error("AnimationEvent {0} on {1} has no receiver", event.function, GetObject().Name());
        // Only liveness ends the loop: if a receiver switches state, the remaining events of this
        // window still fire.
        if (!IsAlive()) return;
    }
}

bool Animator::Holds(const AnimatorTransition& t, const AnimatorState& state) const {
    // exitTime is a fraction of the clip: 0.75 of a 2 s clip allows the transition from 1.5 s on.
    if (t.hasExitTime && _time < t.exitTime * state.clip.duration) return false;
    for (const auto& c : t.conditions) {
        auto it = _parameters.find(c.parameter);
        if (it == _parameters.end()) return false;
        // "ifNot" needs the parameter to be false and any other mode needs it to be true, so
        // equality here means the condition fails. All conditions must hold; an empty list does.
        if ((c.mode == "ifNot") == it->second.value) return false;
    }
    return true;
}

void Animator::Step(float seconds) {
    if (_behaviours.size() != states.size()) Awake();
    if (states.empty()) return;
    if (!Current()) {
        // An empty or unknown default state falls back to the first one.
        const int first = defaultState.empty() ? 0 : IndexOf(defaultState);
        Enter(first < 0 ? 0 : first);
        if (!IsAlive()) return;
    }
    // Read after Enter, since a behaviour may already have moved on to another state.
    const int index = _current;
    const AnimatorState& state = states[index];
    const float from = _time;
    _time += seconds * state.speed;
    const float duration = state.clip.duration;
    // A looped step is split at the end of the clip. With duration 1, going from 0.9 to 1.2 fires
    // events in (0.9, 1], wraps to 0.2, then fires those from 0 to 0.2. Landing exactly on the end
    // does not wrap until the next step, whose first window is then empty, so an end event is not
    // repeated.
    if (state.clip.loop && duration > 0 && _time > duration) {
        FireEvents(state, from, duration);
        _time = std::fmod(_time, duration);
        if (IsAlive() && _current == index) FireEvents(state, -1, _time);
    } else {
        FireEvents(state, from, _time);
    }
    if (!IsAlive() || _current != index) return;
    // A clip that does not loop holds its last frame, while `_time` itself keeps growing.
    Apply(state, duration > 0 ? std::min(_time, duration) : _time);

    // List order is priority: the first transition that holds is taken and the rest wait for a
    // later step.
    for (const auto& t : transitions) {
        const bool fromHere = t.from == state.name;
        // "Any" matches every current state except the target itself, which would otherwise
        // restart for as long as the conditions held.
        if (!fromHere && !(t.from == "Any" && t.to != state.name)) continue;
        if (!Holds(t, state)) continue;
        const int target = IndexOf(t.to);
        if (target < 0) {
            Log::Warning("{0}: transition to an unknown state {1}", ToString(), t.to);
            continue;
        }
        // Consumed before Exit and Enter, so one trigger does not drive a second transition on the
        // next step, and a behaviour that sets it again during the switch is not overruled. A
        // transition to an unknown state never gets here and leaves its triggers set.
        for (const auto& c : t.conditions)
            if (auto it = _parameters.find(c.parameter); it != _parameters.end() && it->second.isTrigger)
                it->second.value = false;
        Exit();
        if (!IsAlive()) return;
        Enter(target);
        return;
    }
}

// Returns to the default state and shows its first frame directly, without Exit or Enter, so no
// behaviours are called and no events fire. The next Step finds a current state and carries on
// from time 0.
void Animator::WriteDefaultValues() {
    if (_behaviours.size() != states.size()) Awake();
    for (const auto& p : parameters)
        _parameters[p.name] = {p.type == "trigger", p.type == "trigger" ? false : p.defaultBool};
    _time = 0;
    _current = -1;
    if (states.empty()) return;
    const int first = defaultState.empty() ? 0 : IndexOf(defaultState);
    _current = first < 0 ? 0 : first;
    Apply(states[_current], 0);
}

namespace {
std::map<std::string, StateBehaviours::Factory>& Factories() {
    // Function-local, so Add works from static initialisers in other source files whatever order
    // they run in.
    static std::map<std::string, StateBehaviours::Factory> factories;
    return factories;
}
}  // namespace

// Adding a name again replaces its earlier factory.
void StateBehaviours::Add(std::string name, Factory factory) { Factories()[std::move(name)] = std::move(factory); }

// Gives null for an unknown name, which Awake logs and skips.
std::unique_ptr<StateMachineBehaviour> StateBehaviours::Create(const std::string& name) {
    auto it = Factories().find(name);
    return it == Factories().end() ? nullptr : it->second();
}

// Runs at static initialisation. Element records come before the records that hold them because
// Field asks for the type name straight away: with Keyframe known, `keys` is reported as
// "Engine.UI.Keyframe[]". The strings are the JSON keys and may differ from the members, as
// "default" does for defaultBool.
ENGINE_REGISTER_TYPES {
    RegisterRecord<Keyframe>("Engine.UI.Keyframe").Field("time", &Keyframe::time).Field("value", &Keyframe::value);
    RegisterRecord<AnimationCurve>("Engine.UI.AnimationCurve")
        .Field("property", &AnimationCurve::property)
        .Field("path", &AnimationCurve::path)
        .Field("keys", &AnimationCurve::keys);
    RegisterRecord<AnimationEvent>("Engine.UI.AnimationEvent")
        .Field("time", &AnimationEvent::time)
        .Field("function", &AnimationEvent::function)
        .Field("argument", &AnimationEvent::argument);
    RegisterRecord<AnimationClip>("Engine.UI.AnimationClip")
        .Field("duration", &AnimationClip::duration)
        .Field("loop", &AnimationClip::loop)
        .Field("curves", &AnimationClip::curves)
        .Field("events", &AnimationClip::events);
    RegisterRecord<AnimatorState>("Engine.UI.AnimatorState")
        .Field("name", &AnimatorState::name)
        .Field("speed", &AnimatorState::speed)
        .Field("clip", &AnimatorState::clip)
        .Field("behaviours", &AnimatorState::behaviours);
    RegisterRecord<AnimatorParameter>("Engine.UI.AnimatorParameter")
        .Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("default", &AnimatorParameter::defaultBool);
    RegisterRecord<AnimatorCondition>("Engine.UI.AnimatorCondition")
        .Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode);
    RegisterRecord<AnimatorTransition>("Engine.UI.AnimatorTransition")
        .Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime);
    RegisterComponent<Animator>("Engine.UI.Animator")
        .Field("states", &Animator::states)
        .Field("parameters", &Animator::parameters)
        .Field("transitions", &Animator::transitions)
        .Field("defaultState", &Animator::defaultState)
        .Field("unscaledTime", &Animator::unscaledTime)
        .Field("restartOnEnable", &Animator::restartOnEnable);
}

}  // namespace engine::ui

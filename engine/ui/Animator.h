// An animation state machine on a scene object. Each frame it advances the
// current state's clip (scaled time unless `unscaledTime`), applies its
// curves, fires the clip events passed (each calls the named method on the
// components of the animator's object), then takes the first transition whose
// conditions hold; triggers stay set until a transition uses them. Leaving a
// state tells its behaviours OnStateExit, entering tells OnStateEnter.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/AnimatorData.h"
#include "engine/ui/StateMachineBehaviour.h"

namespace engine::ui {

class Animator : public Component {
public:
    std::vector<AnimatorState> states;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // the first state when empty
    bool unscaledTime = false;
    // Starts again from the default state whenever the object is enabled, as
    // a pooled effect taken out again should.
    bool restartOnEnable = false;

    // Whether `object` carries an enabled animator with at least one state.
    static bool HasAnimator(const SceneObject& object);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    // Switches to a state at once (exit and enter behaviours run); unknown names are logged.
    void Play(const std::string& state);
    bool HasState(const std::string& state) const;

    const std::string& CurrentStateName() const;
    // Seconds into the current state.
    float StateTime() const { return _time; }
    // Advances by `seconds`; what Update does with the frame time.
    void Step(float seconds);
    // Back to the parameters' defaults and the first frame of the default
    // state, its curves applied, without running behaviours or events: how a
    // pooled object is left when it goes back to its pool.
    void WriteDefaultValues();

private:
    struct Parameter {
        bool isTrigger = false;
        bool value = false;
    };
    const AnimatorState* Current() const;
    void Enter(int index);
    void Exit();
    void Apply(const AnimatorState& state, float time);
    void FireEvents(const AnimatorState& state, float from, float to);
    bool Holds(const AnimatorTransition& t, const AnimatorState& state) const;
    int IndexOf(const std::string& name) const;

    std::map<std::string, Parameter> _parameters;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> _behaviours;  // per state
    int _current = -1;
    float _time = 0;
    bool _built = false;
};

}  // namespace engine::ui

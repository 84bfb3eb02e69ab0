// The data of an animation state machine, as templates write it: states with
// clips (curves over time for opacity, position or scale of the object or a
// child, and events that call named methods), bool and trigger parameters,
// and transitions ("Any" as the source matches every state).
#pragma once

#include <string>
#include <vector>

namespace engine::ui {

struct Keyframe {
    float time = 0;
    std::vector<float> value;  // one number (opacity, uniform scale) or x, y[, z]
};

struct AnimationCurve {
    std::string property;  // "opacity", "position" or "scale"
    std::string path;      // child path below the animator's object; "" for the object itself
    std::vector<Keyframe> keys;
};

struct AnimationEvent {
    float time = 0;
    std::string function;
    std::string argument;
};

struct AnimationClip {
    float duration = 0;
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;
};

struct AnimatorState {
    std::string name;
    float speed = 1;
    AnimationClip clip;
    std::vector<std::string> behaviours;  // registered state behaviour names
};

struct AnimatorParameter {
    std::string name;
    std::string type = "bool";  // "bool" or "trigger"
    bool defaultBool = false;
};

struct AnimatorCondition {
    std::string parameter;
    std::string mode = "if";  // "if" (true or set) or "ifNot"
};

struct AnimatorTransition {
    std::string from = "Any";
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // of the clip's length
};

}  // namespace engine::ui

// Conditions of a tutorial, of one of its steps or of a target reference:
// components on the same object, all of which must hold. `not` turns one
// round, so content can wait for a thing to stop being true.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Cobbleton::Game::Tutorial {

class Condition : public engine::Component {
public:
    bool not_ = false;  // "not" in scene data

    virtual bool Evaluate() = 0;
    virtual void Initialize() {}
    bool IsSatisfied() { return Evaluate() != not_; }
};

// Whether every condition on `object` holds; an object without conditions holds.
bool AllConditionsSatisfied(const engine::SceneObject& object);

class CameraMovedCondition : public Condition {
public:
    float distanceFromStart = 0;
    engine::Vector3 initialPosition;

    void Awake() override;
    bool Evaluate() override;
};

class CompletedTutorialCondition : public Condition {
public:
    std::string tutorialName;

    bool Evaluate() override;
};

class VisibleCondition : public Condition {
public:
    engine::Ref<engine::SceneObject> obj;

    bool Evaluate() override;
};

}  // namespace Cobbleton::Game::Tutorial

// A step of a scene-authored tutorial that points an arrow at a target: the
// last of its target references whose conditions hold and that has a target
// in view decides where; the last reference's target also continues the
// tutorial when pressed.
#pragma once

#include "match3/tutorial/TutorialStep.h"
#include "match3/tutorial/TutorialTarget.h"

namespace Cobbleton::Game::Tutorial {

class ArrowStep : public TutorialStep {
public:
    engine::Ref<TutorialTarget> currentTarget;

    void Begin() override;
    void FixedUpdate() override;
    void End() override;
    void UpdateTarget();
};

}  // namespace Cobbleton::Game::Tutorial

// The task action that plays a cut-scene. The task engine comes later; until
// then this holds the least the game manager needs of it: an action that a
// cut-scene's stop finishes.
#pragma once

#include "engine/core/Component.h"

class AnimationAction : public engine::Component {
public:
    // Finishes the action; the task goes on with its next one.
    virtual void FinishAction() { _finished = true; }
    bool IsFinished() const { return _finished; }

private:
    bool _finished = false;
};

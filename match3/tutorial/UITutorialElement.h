// Base of the tutorial's on-screen elements: shows a step under its root and
// ends the step when the player continues and the step is ready.
#pragma once

#include "engine/core/Component.h"

namespace Cobbleton::Game::Tutorial {

class TutorialStep;

class UITutorialElement : public engine::Component {
public:
    engine::Ref<engine::SceneObject> root;
    engine::Ref<TutorialStep> tutorialStep;

    virtual void ShowStep(TutorialStep* step);
    virtual void Hide();
    void Continue();
};

}  // namespace Cobbleton::Game::Tutorial

// The arrow that points at an arrow step's target: over a HUD element it takes
// the element's rectangle; over a world object it sits a little above it.
#pragma once

#include "match3/tutorial/UITutorialElement.h"

namespace Cobbleton::Game::Tutorial {

class TutorialTarget;

class UITutorialArrow : public UITutorialElement {
public:
    static UITutorialArrow* instance();
    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    engine::Ref<engine::SceneObject> upArrow;
    engine::Ref<engine::SceneObject> downArrow;
    engine::Ref<engine::SceneObject> leftArrow;
    engine::Ref<engine::SceneObject> rightArrow;
    engine::Ref<TutorialTarget> target;

    void Show(TutorialTarget* pointAt, TutorialStep* step, bool tapToContinue);
    void UpdateArrow();
    void Hide() override;
    void OnTap();
};

}  // namespace Cobbleton::Game::Tutorial

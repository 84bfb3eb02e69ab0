// The finger that demonstrates the one move a step allows: a swap from one
// cell to its neighbour, or a double tap in place, shown again and again
// until the step ends. The first pass only moves the hidden finger into
// place; it shows from the second pass on.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tasks/Coroutine.h"
#include "engine/ui/Animator.h"

namespace Cobbleton::Game::Common {
class GameBoard;
}

namespace Cobbleton::Game::Tutorial {

class UITutorialFinger : public engine::Component {
public:
    static UITutorialFinger* instance();
    void Awake() override;
    void OnDestroy() override;

    engine::Ref<Common::GameBoard> board;
    engine::Ref<engine::SceneObject> imageContainer;
    engine::Ref<engine::render::SpriteRenderer> image;
    engine::Ref<engine::ui::Animator> animator;
    engine::Ref<engine::fx::ParticleSystem> doubleTapParticleSystem;
    float loopIntervalTime = 1.0f;
    float swapTime = 1.083f;
    float doubleTapTime = 0.883f;

    // Whether both cells are set, on the board and not holes; logs why not.
    bool AreValidMoves(const std::vector<int>& start, const std::vector<int>& end) const;
    void Show(const std::vector<int>& start, const std::vector<int>& end);
    void Hide();

private:
    engine::Coroutine Animate(engine::Vector3 from, engine::Vector3 to, bool doubleTap, float duration);
    void SetImageShown(bool shown);
    void SetTrigger(const char* trigger);
    engine::CoroutineHandle _animation;
};

// The cubic ease-in-out of the finger's motion, 0 to 1 over t in 0 to 1.
float CubicEaseInOut(float t);

}  // namespace Cobbleton::Game::Tutorial

// The tutorial's dark overlay over the level, with holes over chosen cells and
// over the goals or moves panel. Each hole is a round box with a sprite mask,
// which the overlay leaves undrawn and lets the pointer through, and a
// collider the board's input recognises as a hole.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Template.h"

namespace Cobbleton::Game::Common {
class GameBoard;
}

class TutorialMask : public engine::Component {
public:
    static TutorialMask* instance();
    void Awake() override;
    void OnDestroy() override;

    engine::Ref<engine::SceneObject> root;
    engine::Ref<engine::SceneObject> panel;
    engine::Ref<engine::SceneObject> maskGroup;
    engine::TemplateRef roundBoxPrefab;
    engine::Ref<Cobbleton::Game::Common::GameBoard> board;

    void Show();
    void Hide();
    void ResetMask();
    void SetCandiesMask(const std::vector<std::vector<int>>& unmaskedCoords);
    void SetGoalsMask();
    void SetMovesMask();

private:
    engine::SceneObject* MakeHole();
    void SetPanelMask(engine::SceneObject* panelObject);
};

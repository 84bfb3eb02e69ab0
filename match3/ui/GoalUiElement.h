// One goal on the HUD: the goal's picture and what is still to collect,
// replaced by a tick once the goal is met (a cross is the end popups' way of
// showing a goal that was missed). A ticked element stays ticked for the
// attempt.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match3/board/GameState.h"
#include "match3/levels/Goal.h"

namespace Cobbleton::Game::UI {

class GoalUiElement : public engine::Component {
public:
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::ui::Text> amountText;
    engine::Ref<engine::ui::Image> tickImage;
    engine::Ref<engine::ui::Image> crossImage;
    bool isCompleted = false;
    // The level's goal; the level outlives its elements, which the HUD
    // destroys before the board reads a new level.
    Common::Goal* currentGoal = nullptr;
    int targetAmount = 0;
    int currentAmount = 0;

    void Awake() override;

    virtual void Fill(Common::Goal* goal);
    virtual void UpdateGoal(const Common::GameState& state);
    void SetCompletedTick(bool completed);
};

}  // namespace Cobbleton::Game::UI

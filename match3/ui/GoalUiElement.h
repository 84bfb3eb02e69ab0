// One goal on the level HUD: the goal's icon and what is still to collect.
// NOTE: the least of it that the goal icons' flights need (a counter to land
// on that counts down); the tick, the cross, their animations and the goal
// textures come with the HUD itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Cobbleton::Game::Common {
class GameState;
class Goal;
}  // namespace Cobbleton::Game::Common

namespace Cobbleton::Game::UI {

class GoalUiElement : public engine::Component {
public:
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::ui::Text> amountText;
    bool isCompleted = false;
    // The level's own goal: the level outlives its HUD elements.
    const Common::Goal* currentGoal = nullptr;
    int targetAmount = 0;
    int currentAmount = 0;

    virtual void Fill(const Common::Goal& goal);
    virtual void UpdateGoal(const Common::GameState& state);
};

}  // namespace Cobbleton::Game::UI

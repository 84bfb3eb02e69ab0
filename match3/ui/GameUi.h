// The level HUD as the board talks to it: the limit's title and value, one
// element per goal with what is left to collect, and the tap-to-skip label of
// the end-of-level award. Goal icons in flight hold back the goals' refresh
// until the last one lands. The goal elements' ticks, the booster buttons'
// stock and the compliments come with the HUD itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "match3/board/GameState.h"
#include "match3/levels/Goal.h"
#include "match3/levels/LevelEnums.h"

namespace Cobbleton::Game::UI {
class GoalUiElement;
}

namespace Cobbleton::Game::Common {

class Tile;

class GameUi : public engine::Component {
public:
    engine::Ref<engine::SceneObject> goalGroup;
    engine::Ref<engine::ui::Text> limitTitleText;
    engine::Ref<engine::ui::Text> limitText;
    engine::Ref<engine::ui::Text> tapToSkipText;
    engine::TemplateRef goalPrefab;
    // Goal icons flying towards the HUD; the goals are refreshed only when none is.
    int dooberCount = 0;
    std::vector<engine::Ref<UI::GoalUiElement>> goalUiElements;

    void SetLimitType(LimitType type);
    void SetLimit(int amount);
    void SetLimit(const std::string& text);
    void SetGoals(const std::vector<std::unique_ptr<Goal>>& goals, bool scaleImages);
    void UpdateGoals(const GameState& state);
    // The element a collected piece's icon flies to; null when no goal asks for the piece.
    UI::GoalUiElement* GoalUiElementForTile(const Tile* tile) const;
    void SetTapToSkipTextActive(bool active);
    bool TapToSkipTextActive() const;
};

}  // namespace Cobbleton::Game::Common

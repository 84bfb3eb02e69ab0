// The level HUD as the board talks to it: the limit's title and value, one
// goal element per collection goal counting down what is left, the
// tap-to-skip label of the end-of-level award. The goal elements are made
// from a template under the goal group; while goal icons are still flying to
// the HUD the goals are not refreshed, so a count never drops before its icon
// arrives.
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
    engine::Ref<engine::SceneObject> goalContainer;
    engine::Ref<engine::SceneObject> limitContainer;
    engine::Ref<engine::ui::Text> limitTitleText;
    engine::Ref<engine::ui::Text> limitText;
    engine::Ref<engine::ui::Text> tapToSkipText;
    engine::TemplateRef goalPrefab;
    int dooberCount = 0;
    std::vector<engine::Ref<UI::GoalUiElement>> goalUiElements;

    void SetLimitType(LimitType type);
    void SetLimit(int amount);
    void SetLimit(const std::string& text);
    void SetGoals(const std::vector<std::unique_ptr<Goal>>& goals, bool scaleImages);
    void UpdateGoals(const GameState& state);
    // The element a collected piece's icon flies to, or null.
    UI::GoalUiElement* GoalUiElementForTile(const Tile* tile) const;
    void SetTapToSkipTextActive(bool active);
    bool TapToSkipTextActive() const;
    engine::Vector3 GetLimitTextPosition() const;
};

}  // namespace Cobbleton::Game::Common

// The goals preview at the start of a level: one element per goal, or the
// score to reach. It closes itself after a moment and starts the game.
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "match3/levels/Goal.h"
#include "match3/popups/Popup.h"

namespace Cobbleton::Game::Popups {

class LevelGoalsPopup : public Core::Popup {
public:
    static constexpr double ShowSeconds = 2.4;

    engine::Ref<engine::SceneObject> goalGroup;
    engine::TemplateRef goalPrefab;
    engine::Ref<engine::SceneObject> scoreGoalGroup;
    engine::Ref<engine::ui::Text> scoreGoalAmountText;
    engine::Ref<engine::SceneObject> scoreGoalOnlyItem;
    engine::Ref<engine::ui::Text> scoreGoalOnlyItemText;

    void Start() override;
    void SetGoals(const std::vector<std::unique_ptr<Common::Goal>>& goals);

private:
    engine::Coroutine CloseAndStart();
};

}  // namespace Cobbleton::Game::Popups

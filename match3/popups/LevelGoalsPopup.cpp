/*
 * Previews the goals of a level, then closes and starts the game once ShowSeconds have passed.
 * SetGoals sorts the goals into two displays: a score goal goes to dedicated score widgets, and
 * each other goal becomes an element made from the template. The timer starts in Start and does
 * not depend on SetGoals having been called.
 */
#include "match3/popups/LevelGoalsPopup.h"

#include "engine/types/TypeRegistry.h"
#include "match3/popups/detail/PopupHelpers.h"
#include "match3/ui/GoalUiElement.h"

namespace Cobbleton::Game::Popups {

void LevelGoalsPopup::Start() {
    Popup::Start();
    StartCoroutine(CloseAndStart());
}

engine::Coroutine LevelGoalsPopup::CloseAndStart() {
    co_await engine::WaitForSeconds{ShowSeconds};
    // The scene is held before the close, which may destroy this popup at once.
    engine::Ref<Scenes::GameScene> scene(detail::LevelScene(*this));
    Close();
    if (scene) scene->StartGame();
}

void LevelGoalsPopup::SetGoals(const std::vector<std::unique_ptr<Common::Goal>>& goals) {
    const Common::ReachScoreGoal* scoreGoal = nullptr;
    const engine::Template* prefab = goalPrefab.Empty() ? nullptr : goalPrefab.Load();
    for (const auto& goal : goals) {
        if (!goal) continue;
        if (const auto* score = dynamic_cast<const Common::ReachScoreGoal*>(goal.get())) {
            // Only the first score goal is displayed; further ones are skipped and get no element
            // either.
            if (!scoreGoal) scoreGoal = score;
            continue;
        }
        // Skips just this goal, so a score goal later in the list is still found when the template
        // or its parent is missing.
        if (!prefab || !goalGroup) continue;
        engine::SceneObject* element = engine::Instantiate(*prefab, goalGroup.Get());
        if (!element) continue;
        element->SetParent(goalGroup.Get(), false);
        if (auto* ui = element->GetComponent<UI::GoalUiElement>()) ui->Fill(goal.get());
    }
    if (!scoreGoal) {
        detail::SetActive(scoreGoalGroup, false);
        detail::SetActive(scoreGoalOnlyItem, false);
        return;
    }
    const std::string score = std::to_string(scoreGoal->score);
    // The whole list is counted: a lone score goal gets the large single item, while a score goal
    // with two others gives 3 and uses the group beside the elements.
    if (goals.size() == 1) {
        detail::SetActive(scoreGoalGroup, false);
        detail::SetActive(scoreGoalOnlyItem, true);
        if (scoreGoalOnlyItemText) scoreGoalOnlyItemText->text = score;
        return;
    }
    detail::SetActive(scoreGoalGroup, true);
    detail::SetActive(scoreGoalOnlyItem, false);
    if (scoreGoalAmountText) scoreGoalAmountText->text = score;
}

}  // namespace Cobbleton::Game::Popups

#include "match3/ui/GameUi.h"

#include "engine/types/TypeRegistry.h"
#include "match3/pieces/Tile.h"
#include "match3/ui/BoosterBar.h"
#include "match3/ui/GoalUiElement.h"

namespace Cobbleton::Game::Common {

void GameUi::SetLimitType(LimitType type) {
    if (limitTitleText) limitTitleText->text = type == LimitType::Time ? "TIME" : "MOVES";
    if (type == LimitType::Time && limitText) limitText->fontSize = 110;
}

void GameUi::SetLimit(int amount) { SetLimit(std::to_string(amount)); }

void GameUi::SetLimit(const std::string& text) {
    if (limitText) limitText->text = text;
}

void GameUi::SetGoals(const std::vector<std::unique_ptr<Goal>>& goals, bool scaleImages) {
    goalUiElements.clear();
    engine::SceneObject* group = goalGroup.Get();
    if (!group) return;
    for (auto* old : group->GetComponentsInChildren<UI::GoalUiElement>(engine::Inactive::Include))
        engine::Destroy(&old->GetObject());
    const engine::Template* prefab = goalPrefab.Empty() ? nullptr : goalPrefab.Load();
    if (!prefab) return;
    for (const auto& goal : goals) {
        if (!goal || dynamic_cast<const ReachScoreGoal*>(goal.get())) continue;
        engine::SceneObject* instance = engine::Instantiate(*prefab, group);
        auto* element = instance ? instance->GetComponent<UI::GoalUiElement>() : nullptr;
        if (!element) continue;
        element->Fill(*goal);
        goalUiElements.emplace_back(element);
    }
    if (scaleImages && goalUiElements.size() >= 3)
        for (auto& element : goalUiElements)
            if (element) element->GetObject().GetTransform().localScale = {0.8f, 0.8f, 1};
}

void GameUi::UpdateGoals(const GameState& state) {
    if (dooberCount != 0) return;
    for (auto& element : goalUiElements)
        if (element) element->UpdateGoal(state);
}

UI::GoalUiElement* GameUi::GoalUiElementForTile(const Tile* tile) const {
    if (!tile) return nullptr;
    auto fits = [tile](const Goal* goal) {
        if (const auto* candy = dynamic_cast<const Candy*>(tile)) {
            const auto* wanted = dynamic_cast<const CollectCandyGoal*>(goal);
            return wanted && wanted->candyType == candy->color;
        }
        if (const auto* block = dynamic_cast<const SpecialBlock*>(tile)) {
            const auto* wanted = dynamic_cast<const CollectSpecialBlockGoal*>(goal);
            return (wanted && wanted->specialBlockType == block->type) ||
                   (dynamic_cast<const DestroyAllChocolateGoal*>(goal) && block->type == SpecialBlockType::Chocolate);
        }
        if (const auto* collectable = dynamic_cast<const Collectable*>(tile)) {
            const auto* wanted = dynamic_cast<const CollectCollectableGoal*>(goal);
            return wanted && wanted->collectableType == collectable->type;
        }
        if (dynamic_cast<const CherryApple*>(tile)) return dynamic_cast<const CollectCherryAppleGoal*>(goal) != nullptr;
        if (dynamic_cast<const Cookie*>(tile)) return dynamic_cast<const CollectCookieGoal*>(goal) != nullptr;
        return false;
    };
    for (const auto& element : goalUiElements)
        if (element && element->currentGoal && fits(element->currentGoal)) return element.Get();
    return nullptr;
}

void GameUi::SetTapToSkipTextActive(bool active) {
    if (tapToSkipText) tapToSkipText->GetObject().SetActive(active);
}

bool GameUi::TapToSkipTextActive() const { return tapToSkipText && tapToSkipText->GetObject().ActiveSelf(); }

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<GameUi>("Cobbleton.Game.Common.GameUi")
        .Field("goalGroup", &GameUi::goalGroup)
        .Field("limitTitleText", &GameUi::limitTitleText)
        .Field("limitText", &GameUi::limitText)
        .Field("tapToSkipText", &GameUi::tapToSkipText)
        .Field("goalPrefab", &GameUi::goalPrefab);
    engine::RegisterComponent<UI::BoosterBar>("Cobbleton.Game.UI.BoosterBar");
}

}  // namespace Cobbleton::Game::Common

/*
 * Turns the level's limit and goals into HUD elements and keeps them in step with the game state.
 * SetGoals rebuilds goalUiElements, and UpdateGoals and GoalUiElementForTile then work from that
 * list, so they find nothing until it has run. Each element keeps a plain pointer to its goal, so
 * the goals passed in must stay alive while the elements are in use. Scene references may be
 * unset, and the methods skip whatever is missing.
 */
#include "match3/ui/GameUi.h"

#include "engine/types/TypeRegistry.h"
#include "match3/pieces/Tile.h"
#include "match3/ui/GoalUiElement.h"
#include "match3/ui/UiWorldCorners.h"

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
    // Inactive elements are included so that hidden ones go too; other children of the group stay.
    if (goalGroup)
        for (auto* element : goalGroup->GetComponentsInChildren<UI::GoalUiElement>(engine::Inactive::Include))
            engine::Destroy(&element->GetObject());
    goalUiElements.clear();

    const engine::Template* prefab = goalPrefab.Empty() ? nullptr : goalPrefab.Load();
    int collectionGoals = 0;
    for (const auto& goal : goals) {
        // Score goals get no element, so positions in goalUiElements can differ from positions in
        // goals.
        if (!goal || dynamic_cast<const ReachScoreGoal*>(goal.get())) continue;
        ++collectionGoals;
        if (!prefab || !goalGroup) continue;
        engine::SceneObject* object = engine::Instantiate(*prefab, goalGroup.Get());
        auto* element = object ? object->GetComponent<UI::GoalUiElement>() : nullptr;
        if (!element) continue;
        element->Fill(goal.get());
        goalUiElements.emplace_back(element);
    }
    // The count comes from the goals, not from the elements made: a score goal plus three candy
    // goals gives 3 and shrinks each element to 0.8, while two candy goals keep full size.
    if (scaleImages && collectionGoals >= 3)
        for (const auto& element : goalUiElements)
            if (element) element->GetObject().GetTransform().localScale = {0.8f, 0.8f, 1};
}

void GameUi::UpdateGoals(const GameState& state) {
    // Skipping loses nothing for good, because elements read totals from the state and the next
    // call with dooberCount at 0 catches up.
    if (dooberCount != 0) return;
    // A snapshot: an element's sound or animation must not change the list under the walk.
    const auto elements = goalUiElements;
    for (const auto& element : elements)
        if (element) element->UpdateGoal(state);
}

namespace {

// Whether the element's goal is the one a piece of this kind counts towards.
bool Counts(const Tile& tile, const Goal* goal) {
    if (!goal) return false;
    if (const auto* candy = dynamic_cast<const Candy*>(&tile)) {
        const auto* g = dynamic_cast<const CollectCandyGoal*>(goal);
        return g && g->candyType == candy->color;
    }
    if (const auto* block = dynamic_cast<const SpecialBlock*>(&tile)) {
        if (const auto* g = dynamic_cast<const CollectSpecialBlockGoal*>(goal))
            return g->specialBlockType == block->type;
        // Chocolate can count towards two kinds of goal: a special block goal, decided above, or
        // the goal to clear all of it.
        return block->type == SpecialBlockType::Chocolate && dynamic_cast<const DestroyAllChocolateGoal*>(goal);
    }
    if (const auto* collectable = dynamic_cast<const Collectable*>(&tile)) {
        const auto* g = dynamic_cast<const CollectCollectableGoal*>(goal);
        return g && g->collectableType == collectable->type;
    }
    if (dynamic_cast<const CherryApple*>(&tile)) return dynamic_cast<const CollectCherryAppleGoal*>(goal) != nullptr;
    if (dynamic_cast<const Cookie*>(&tile)) return dynamic_cast<const CollectCookieGoal*>(goal) != nullptr;
    return false;
}

}  // namespace

// The first match in goal order wins; obstacle goals are never matched, since Counts has no case
// for them.
UI::GoalUiElement* GameUi::GoalUiElementForTile(const Tile* tile) const {
    if (!tile) return nullptr;
    for (const auto& element : goalUiElements)
        if (element && Counts(*tile, element->currentGoal)) return element.Get();
    return nullptr;
}

void GameUi::SetTapToSkipTextActive(bool active) {
    if (tapToSkipText) tapToSkipText->GetObject().SetActive(active);
}

bool GameUi::TapToSkipTextActive() const { return tapToSkipText && tapToSkipText->GetObject().ActiveSelf(); }

engine::Vector3 GameUi::GetLimitTextPosition() const {
    return limitText ? UI::UiWorldPosition(limitText->GetObject()) : engine::Vector3{};
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<GameUi>("Cobbleton.Game.Common.GameUi")
        .Field("goalGroup", &GameUi::goalGroup)
        .Field("goalContainer", &GameUi::goalContainer)
        .Field("limitContainer", &GameUi::limitContainer)
        .Field("limitTitleText", &GameUi::limitTitleText)
        .Field("limitText", &GameUi::limitText)
        .Field("tapToSkipText", &GameUi::tapToSkipText)
        .Field("goalPrefab", &GameUi::goalPrefab)
        .Field("dooberCount", &GameUi::dooberCount);
}

}  // namespace Cobbleton::Game::Common

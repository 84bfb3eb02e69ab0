#include "match3/ui/GoalUiElement.h"

#include <algorithm>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/types/TypeRegistry.h"
#include "match3/board/GameState.h"
#include "match3/levels/Goal.h"

namespace Cobbleton::Game::UI {

using namespace Common;

namespace {

// The goal's icon on the placeholder art, and its amount (none for the chocolate goal).
std::pair<std::string, int> IconAndAmount(const Goal& goal) {
    if (const auto* candy = dynamic_cast<const CollectCandyGoal*>(&goal))
        return {EnumName(candy->candyType) + "Candy", candy->amount};
    if (const auto* obstacle = dynamic_cast<const CollectObstacleGoal*>(&goal))
        return {EnumName(obstacle->obstacleType), obstacle->amount};
    if (const auto* block = dynamic_cast<const CollectSpecialBlockGoal*>(&goal))
        return {EnumName(block->specialBlockType), block->amount};
    if (const auto* collectable = dynamic_cast<const CollectCollectableGoal*>(&goal))
        return {EnumName(collectable->collectableType), collectable->amount};
    if (const auto* cookies = dynamic_cast<const CollectCookieGoal*>(&goal)) return {"Cookie", cookies->amount};
    if (const auto* apples = dynamic_cast<const CollectCherryAppleGoal*>(&goal)) return {"CherryApple", apples->amount};
    if (dynamic_cast<const DestroyAllChocolateGoal*>(&goal)) return {"Chocolate", 0};
    return {"", 0};
}

int Collected(const Goal& goal, const GameState& state) {
    if (const auto* candy = dynamic_cast<const CollectCandyGoal*>(&goal))
        return state.CollectedCandies(candy->candyType);
    if (const auto* obstacle = dynamic_cast<const CollectObstacleGoal*>(&goal))
        return state.CollectedObstacles(obstacle->obstacleType);
    if (const auto* block = dynamic_cast<const CollectSpecialBlockGoal*>(&goal))
        return state.CollectedSpecialBlocks(block->specialBlockType);
    if (const auto* collectable = dynamic_cast<const CollectCollectableGoal*>(&goal))
        return state.CollectedCollectables(collectable->collectableType);
    if (dynamic_cast<const CollectCookieGoal*>(&goal)) return state.collectedCookies;
    if (dynamic_cast<const CollectCherryAppleGoal*>(&goal)) return state.collectedCherryApples;
    return 0;
}

}  // namespace

void GoalUiElement::Fill(const Goal& goal) {
    currentGoal = &goal;
    const auto [icon, amount] = IconAndAmount(goal);
    // Kinds without a picture of their own on the placeholder art keep the element's.
    const auto* atlas = icon.empty() ? nullptr : engine::render::SpriteAtlas::Load("resources/Atlases/Match3.json");
    if (const auto sprite = atlas ? atlas->FindSprite(icon) : std::nullopt; sprite && image) image->SetSprite(*sprite);
    if (dynamic_cast<const DestroyAllChocolateGoal*>(&goal)) {
        if (amountText) amountText->text = "All";
        return;
    }
    if (icon.empty()) return;
    targetAmount = amount;
    if (amountText) amountText->text = std::to_string(amount);
}

void GoalUiElement::UpdateGoal(const GameState& state) {
    if (!currentGoal || currentAmount == targetAmount) return;
    const int collected = Collected(*currentGoal, state);
    if (collected == currentAmount) return;
    currentAmount = std::min(collected, targetAmount);
    isCompleted = currentAmount == targetAmount;
    if (amountText) amountText->text = std::to_string(targetAmount - currentAmount);
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<GoalUiElement>("Cobbleton.Game.UI.GoalUiElement")
        .Field("image", &GoalUiElement::image)
        .Field("amountText", &GoalUiElement::amountText);
}

}  // namespace Cobbleton::Game::UI

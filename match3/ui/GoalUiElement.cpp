/*
 * Maps a goal to a picture and a target amount, then follows the game state until the goal is met.
 * Fill stores the goal and its look, UpdateGoal compares the state's total with targetAmount, and
 * SetCompletedTick swaps the number for a tick. LookOf and Collected choose by the goal's dynamic
 * type, so a new kind of goal needs a case in both if it is to show a picture and count. Fill must
 * come before UpdateGoal, since an unfilled element has no goal to count.
 */
#include "match3/ui/GoalUiElement.h"

#include <filesystem>
#include <optional>

#include "engine/assets/Resources.h"
#include "engine/scene/ContentPaths.h"
#include "engine/types/TypeRegistry.h"
#include "engine/ui/Animator.h"
#include "match3/sound/SoundManager.h"

namespace Cobbleton::Game::UI {

using namespace Common;

namespace {

void SetShown(const engine::Ref<engine::ui::Image>& image, bool shown) {
    if (image) image->GetObject().SetActive(shown);
}

// An object without an animator is passed over silently, so the animation stays optional in the
// template.
void Trigger(const engine::Component* on, const char* name) {
    if (!on) return;
    if (auto* animator = on->GetObject().GetComponent<engine::ui::Animator>()) animator->SetTrigger(name);
}

void PlayReachedGoal() {
    if (auto* sounds = Core::SoundManager::instance()) sounds->PlaySound("ReachedGoal", false, 1);
}

// The picture and amount a goal shows; no picture for score goals.
struct GoalLook {
    std::optional<std::string> texture;
    std::optional<int> amount;
};

// A null goal fails every cast and, like a score goal, ends with the empty look.
GoalLook LookOf(const Goal* goal) {
    if (const auto* g = dynamic_cast<const CollectCandyGoal*>(goal))
        return {std::string(EnumName(g->candyType)) + "Candy", g->amount};
    if (const auto* g = dynamic_cast<const CollectObstacleGoal*>(goal))
        return {std::string(EnumName(g->obstacleType)), g->amount};
    if (const auto* g = dynamic_cast<const CollectSpecialBlockGoal*>(goal))
        return {std::string(EnumName(g->specialBlockType)), g->amount};
    if (const auto* g = dynamic_cast<const CollectCollectableGoal*>(goal))
        return {std::string(EnumName(g->collectableType)), g->amount};
    if (dynamic_cast<const DestroyAllChocolateGoal*>(goal)) return {"Chocolate", std::nullopt};
    if (const auto* g = dynamic_cast<const CollectCookieGoal*>(goal)) return {"Cookie1", g->amount};
    if (const auto* g = dynamic_cast<const CollectCherryAppleGoal*>(goal)) return {"CherryApple", g->amount};
    return {};
}

// What the state has collected towards the goal; 0 for goals that count nothing.
int Collected(const Goal* goal, const GameState& state) {
    if (const auto* g = dynamic_cast<const CollectCandyGoal*>(goal)) return state.CollectedCandies(g->candyType);
    if (const auto* g = dynamic_cast<const CollectObstacleGoal*>(goal))
        return state.CollectedObstacles(g->obstacleType);
    if (const auto* g = dynamic_cast<const CollectSpecialBlockGoal*>(goal))
        return state.CollectedSpecialBlocks(g->specialBlockType);
    if (const auto* g = dynamic_cast<const CollectCollectableGoal*>(goal))
        return state.CollectedCollectables(g->collectableType);
    if (dynamic_cast<const CollectCookieGoal*>(goal)) return state.collectedCookies;
    if (dynamic_cast<const CollectCherryAppleGoal*>(goal)) return state.collectedCherryApples;
    return 0;
}

}  // namespace

// Both marks start hidden because SetCompletedTick only turns one on and never turns the other
// off.
void GoalUiElement::Awake() {
    SetShown(tickImage, false);
    SetShown(crossImage, false);
}

void GoalUiElement::Fill(Goal* goal) {
    currentGoal = goal;
    const GoalLook look = LookOf(goal);
    if (look.texture && image) {
        // A missing picture leaves the image as the template has it.
        // A whole-texture sprite reference resolves centred at 100 pixels per unit.
        if (auto file = engine::Resources::Locate("Game/" + *look.texture))
            image->sprite = std::filesystem::relative(*file, engine::ContentPaths::Root()).generic_string();
    }
    // Returning here leaves both amounts at their default 0, which UpdateGoal relies on to keep
    // the word in place.
    if (dynamic_cast<const DestroyAllChocolateGoal*>(goal)) {
        if (amountText) amountText->text = "All";
        return;
    }
    if (!look.amount) return;
    targetAmount = *look.amount;
    if (amountText) amountText->text = std::to_string(targetAmount);
}

void GoalUiElement::UpdateGoal(const GameState& state) {
    // The completed flag lives on the goal, so the tick and sound come once; later calls fall to
    // the equality test below.
    if (auto* chocolate = dynamic_cast<DestroyAllChocolateGoal*>(currentGoal); chocolate && !chocolate->completed) {
        if (state.destroyedAllChocolates) {
            chocolate->completed = true;
            SetCompletedTick(true);
            PlayReachedGoal();
            return;
        }
    }
    // Equal amounts mean a met goal, or one with no count such as chocolate, where 0 equals 0.
    if (currentAmount == targetAmount) return;
    const int collected = Collected(currentGoal, state);
    if (collected != currentAmount) {
        currentAmount = collected;
        if (collected >= targetAmount) {
            // The clamp keeps the remainder from going negative and closes the goal: with a target
            // of 10 and 12 collected, the current amount becomes 10, the text reads 0 and later
            // calls return early.
            currentAmount = targetAmount;
            SetCompletedTick(true);
            PlayReachedGoal();
        }
    }
    if (!amountText) return;
    amountText->text = std::to_string(targetAmount - currentAmount);
    // A number just hidden by the tick, or under an inactive parent, gets no trigger.
    if (amountText->GetObject().ActiveInHierarchy()) Trigger(amountText.Get(), "GoalAchieved");
}

// The number gives way in both cases; false shows the cross without animation.
void GoalUiElement::SetCompletedTick(bool completed) {
    isCompleted = completed;
    if (amountText) amountText->GetObject().SetActive(false);
    if (completed) {
        SetShown(tickImage, true);
        Trigger(image.Get(), "GoalAchieved");
        Trigger(tickImage.Get(), "GoalAchieved");
    } else {
        SetShown(crossImage, true);
    }
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<GoalUiElement>("Cobbleton.Game.UI.GoalUiElement")
        .Field("image", &GoalUiElement::image)
        .Field("amountText", &GoalUiElement::amountText)
        .Field("tickImage", &GoalUiElement::tickImage)
        .Field("crossImage", &GoalUiElement::crossImage)
        .Field("isCompleted", &GoalUiElement::isCompleted)
        .Field("targetAmount", &GoalUiElement::targetAmount)
        .Field("currentAmount", &GoalUiElement::currentAmount);
}

}  // namespace Cobbleton::Game::UI

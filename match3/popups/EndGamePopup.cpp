/*
 * Fills the end-of-level popup and handles its replay button. The setters write to whichever
 * widgets are assigned, and SetGoals builds its result list by copying the goal elements found
 * under the group it is given. Replay restarts the level while lives remain, and otherwise asks
 * for the lives popup without closing this one itself.
 */
#include "match3/popups/EndGamePopup.h"

#include "match3/currency/PuzzleMatchManager.h"
#include "match3/popups/BuyLivesPopup.h"
#include "match3/popups/detail/PopupHelpers.h"
#include "match3/ui/GoalUiElement.h"

namespace Cobbleton::Game::Popups {

using Logging = Common::EventLogger::Match3LoggingEvent;

void EndGamePopup::Start() {
    Popup::Start();
    detail::SetActive(boy, false);
}

void EndGamePopup::SetLevel(int level) {
    if (levelText) levelText->text = "Level " + std::to_string(level);
}

void EndGamePopup::SetScore(int score) {
    if (scoreText) scoreText->text = std::to_string(score);
}

void EndGamePopup::SetGoals(const engine::SceneObject* group) {
    const auto elements =
        group ? group->GetComponentsInChildren<UI::GoalUiElement>() : std::vector<UI::GoalUiElement*>{};
    // A null group ends up here as well, since it yields an empty list: only the score text is
    // shown.
    if (elements.empty()) {
        detail::SetActive(scoreOnlyReachedText, true);
        return;
    }
    detail::SetActive(scoreOnlyReachedText, false);
    for (const UI::GoalUiElement* element : elements) {
        if (!goalGroup) break;
        engine::SceneObject* copy = engine::Instantiate(element->GetObject(), goalGroup.Get());
        if (!copy) continue;
        copy->SetParent(goalGroup.Get(), false);
        // The tick follows the source element's isCompleted, not whatever state the copy came
        // with.
        if (auto* ui = copy->GetComponent<UI::GoalUiElement>()) ui->SetCompletedTick(element->isCompleted);
    }
}

void EndGamePopup::Replay() {
    Scenes::GameScene* scene = detail::LevelScene(*this);
    if (!scene) return;
    if (detail::Lives() > 0) {
        scene->RestartGame();
        Close();
        return;
    }
    auto* manager = Common::PuzzleMatchManager::instance();
    if (!manager) return;
    // The callback holds the scene by reference handle because it runs once the lives popup opens,
    // after this method's locals are gone.
    engine::Ref<Scenes::GameScene> level(scene);
    manager->OpenBuyLivesPopUp(scene, [level](BuyLivesPopup* lives) {
        detail::Log(Logging::OutOfHearts, level.Get());
        if (lives) lives->openedPopupAfterFailingLevelAndRunningOutOfLives = true;
    });
}

// Tied to destruction, so the sound stops whichever way the popup goes away.
void LosePopup::OnDestroy() {
    if (auto* sound = Core::SoundManager::instance()) sound->StopSound("Rain");
}

}  // namespace Cobbleton::Game::Popups

/*
 * Keeps tutorials by name and answers questions about the level tutorial from its state and
 * current step. EndAll and Reload walk the same map: the first ends the current step of running
 * tutorials, the second does so too and then sets each state afresh from the names completed in
 * the board's game state. Empty references are passed over.
 */
#include "match3/tutorial/TutorialManager.h"

#include <algorithm>

#include "engine/types/TypeRegistry.h"
#include "match3/board/GameBoard.h"
#include "match3/core/SceneInstance.h"
#include "match3/tutorial/Tutorial.h"
#include "match3/tutorial/TutorialStep.h"

namespace Cobbleton::Game::Tutorial {

using StepType = LevelTutorialStep::TutorialStepType;

TutorialManager* TutorialManager::instance() { return Core::SceneInstance<TutorialManager>::Get(); }

void TutorialManager::Awake() { Core::SceneInstance<TutorialManager>::Claim(this); }

void TutorialManager::OnDestroy() { Core::SceneInstance<TutorialManager>::Release(this); }

// Looks at the key alone, so a name whose reference is empty still counts as existing.
bool TutorialManager::DoesTutorialExist(const std::string& name) const { return tutorialsByName.contains(name); }

void TutorialManager::SetTutorial(const std::string& name, Tutorial* tutorial) { tutorialsByName[name] = tutorial; }

void TutorialManager::SetLevelTutorial(const Common::Level& level) {
    if (levelTutorial) levelTutorial->AddStepsForLevelTutorial(level);
}

bool TutorialManager::IsLevelTutorialActive() const {
    return levelTutorial && levelTutorial->State == Tutorial::TutorialState::Active;
}

bool TutorialManager::IsLevelTutorialWhitelistingTileObject(const engine::SceneObject* tileObject) const {
    const Tutorial* tutorial = levelTutorial.Get();
    // With no tutorial, another kind of step or no cells set, nothing is restricted, so the answer
    // is yes before the board is even needed.
    if (!tutorial || !tutorial->CurrentTutorialStepIsType(StepType::SwapOrDoubleTap) ||
        !tutorial->IsWhitelistedCellSet())
        return true;
    const auto* gameBoard = board.Get();
    const int width = gameBoard && gameBoard->level ? gameBoard->level->width : 0;
    // The step does restrict touches here, so without a usable board the answer is no. This also
    // keeps a zero width out of the division below.
    if (!gameBoard || width <= 0) return false;
    const auto& tiles = gameBoard->tiles;
    const auto found = std::find(tiles.begin(), tiles.end(), tileObject);
    // A piece that is not on the board sits at index -1, which no step names.
    const int index = found == tiles.end() ? -1 : static_cast<int>(found - tiles.begin());
    // Tiles are stored row by row: at width 9, index 21 is column 3, row 2, while -1 becomes {-1,
    // 0}.
    return tutorial->IsWhitelistedCell({index % width, index / width});
}

void TutorialManager::EndAll() {
    for (const auto& [name, tutorial] : tutorialsByName) {
        if (!tutorial || tutorial->State != Tutorial::TutorialState::Active) continue;
        if (auto* step = tutorial->CurrentStep()) step->End();
    }
}

void TutorialManager::Reload() {
    // Has to run before the states are rewritten, because EndAll passes over tutorials that are
    // not Active.
    EndAll();
    const auto* gameBoard = board.Get();
    for (const auto& [name, tutorial] : tutorialsByName) {
        if (!tutorial) continue;
        // Without a board or a game state nothing counts as completed, and the tutorial becomes
        // Available.
        const bool completed =
            gameBoard && gameBoard->gameState && gameBoard->gameState->completedTutorials.contains(name);
        tutorial->State = completed ? Tutorial::TutorialState::Completed : Tutorial::TutorialState::Available;
    }
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<TutorialManager>("Cobbleton.Game.Tutorial.TutorialManager")
        .Field("board", &TutorialManager::board)
        .Field("levelTutorial", &TutorialManager::levelTutorial);
}

}  // namespace Cobbleton::Game::Tutorial

#include "match3/scenes/GameScene.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/Template.h"
#include "engine/types/TypeRegistry.h"
#include "match3/analytics/GoalsText.h"
#include "match3/board/GameBoard.h"
#include "match3/board/detail/BoardTiming.h"
#include "match3/pools/FxPool.h"
#include "match3/ui/BuyBoosterButton.h"
#include "match3/ui/GameUi.h"

namespace Cobbleton::Game::Scenes {

void GameScene::Start() {
    Common::GameBoard* board = gameBoard.Get();
    if (!board) return;
    board->LoadLevelData();
    board->InitializeObjectPools();
    board->SetupLevel();
    level = board->level.get();
    if (level) StartGame();
}

void GameScene::Update() {
    Common::GameBoard* board = gameBoard.Get();
    const bool popupOpen = std::any_of(currentPopups.begin(), currentPopups.end(),
                                       [](const engine::Ref<engine::SceneObject>& popup) { return popup.Get(); });
    if (!board || !gameStarted || (gameFinished && !board->CurrentlyAwarding()) || popupOpen) return;
    UI::BuyBoosterButton* button = currentBoosterButton.Get();
    if (!boosterMode || !button)
        board->HandleInput();
    else if (button->toolType == Common::ToolType::Switch)
        board->HandleSwitchBoosterInput(button);
    else
        board->HandleBoosterInput(button);
}

void GameScene::EnableBoosterMode(UI::BuyBoosterButton* button) {
    boosterMode = true;
    currentBoosterButton = engine::Ref<UI::BuyBoosterButton>(button);
    if (gameBoard) gameBoard->OnBoosterModeEnabled();
}

void GameScene::DisableBoosterMode() {
    boosterMode = false;
    if (gameBoard) gameBoard->OnBoosterModeDisabled();
}

void GameScene::StartGame() {
    gameStarted = true;
    if (gameBoard) gameBoard->StartGame();
}

void GameScene::EndGame() {
    gameFinished = true;
    if (gameBoard) gameBoard->EndGame();
}

void GameScene::Continue() {
    gameFinished = false;
    if (gameBoard) gameBoard->Continue();
}

engine::SceneObject* GameScene::InstantiatePopup(const std::string& popupName, bool) {
    const engine::Template* source = engine::Templates::LoadResource(popupName);
    if (!source) {
        engine::Log::Error("{0}: no popup template at {1}", ToString(), popupName);
        return nullptr;
    }
    engine::SceneObject* popup = engine::Instantiate(*source, gameUi ? &gameUi->GetObject() : nullptr);
    if (popup) currentPopups.emplace_back(popup);
    return popup;
}

void GameScene::CloseCurrentPopup() {
    while (!currentPopups.empty() && !currentPopups.back()) currentPopups.pop_back();
    if (currentPopups.empty()) return;
    engine::SceneObject* popup = currentPopups.back().Get();
    currentPopups.pop_back();
    engine::Destroy(popup);
}

engine::Coroutine GameScene::OpenWinPopupAsync() {
    co_await engine::WaitForSeconds{Common::detail::BoardTiming().endGamePopupDelay};
    OpenWinPopup();
}

// NOTE: the least of the win popup, on the stand-in popup stack: it opens,
// and the level flow's credits and records come with the real one.
void GameScene::OpenWinPopup() { OpenPopup<engine::Component>("Popups/WinPopup", nullptr, true); }

int GameScene::GetMovesRemaining() const { return gameBoard ? gameBoard->currentLimit : 0; }
int GameScene::GetLoadedLevel() const { return gameBoard ? gameBoard->loadedLevel : 0; }

// From the board's level: the scene's own copy is taken only after the set-up
// that already reports these.
std::string GameScene::GetGoalsForLoadedLevel() const {
    if (!gameBoard || !gameBoard->level) return "{}";
    return Common::GoalsText(gameBoard->level->goals, *gameBoard->gameState, Common::GoalsTextForm::Full);
}

std::string GameScene::GetGoalsRemaining() const {
    if (!gameBoard || !gameBoard->level) return "{}";
    return Common::GoalsText(gameBoard->level->goals, *gameBoard->gameState, Common::GoalsTextForm::Remaining);
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<GameScene, Core::BaseScene>("Cobbleton.Game.Scenes.GameScene")
        .Field("gameBoard", &GameScene::gameBoard)
        .Field("gameUi", &GameScene::gameUi)
        .Field("fxPool", &GameScene::fxPool);
}

}  // namespace Cobbleton::Game::Scenes

/*
 * Drives a level from set-up to its end popup, with the board doing the play itself. Start sets up
 * the board and opens the goals popup; StartGame then lets Update pass input to the board until a
 * popup is open or the game is finished. CheckEndGame decides between a win and running out, and
 * opens the matching popup after a delay. The flags gameStarted, gameFinished and boosterMode
 * steer all of this, and RestartGame resets the first two for a new round. Popup actions run on a
 * later frame, so they read the level again through CurrentLevel.
 */
#include "match3/scenes/GameScene.h"

#include <algorithm>

#include "engine/io/Prefs.h"
#include "engine/types/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Methods.h"
#include "match3/GameSwitchManager.h"
#include "match3/analytics/EventLogger.h"
#include "match3/analytics/GoalsText.h"
#include "match3/board/GameBoard.h"
#include "match3/currency/CurrencyManager.h"
#include "match3/currency/LivesSystem.h"
#include "match3/currency/PuzzleMatchManager.h"
#include "match3/pools/FxPool.h"
#include "match3/pools/VFXTimingManager.h"
#include "match3/popups/EndGamePopup.h"
#include "match3/popups/InGameSettingsPopup.h"
#include "match3/popups/LevelGoalsPopup.h"
#include "match3/popups/NoMovesOrTimePopup.h"
#include "match3/tutorial/Tutorial.h"
#include "match3/tutorial/TutorialManager.h"
#include "match3/tutorial/TutorialStep.h"
#include "match3/ui/BuyBoosterButton.h"
#include "match3/ui/GameUi.h"

namespace Cobbleton::Game::Scenes {

using Common::CurrencyManager;
using Common::EventLogger;
using Logging = EventLogger::Match3LoggingEvent;

namespace {

// LevelKey("level_stars_", 12) gives "level_stars_12", so each level has its own saved entry.
std::string LevelKey(const char* prefix, int id) { return prefix + std::to_string(id); }

float EndGamePopupDelay() {
    // Without a timing manager the delay falls back to 0.75 s.
    const auto* timing = Common::VFXTimingManager::instance();
    return timing ? timing->endGamePopupDelay : 0.75f;
}

void Log(Logging event, const GameScene* scene) { EventLogger::instance().LogCustomEvent(event, scene); }

}  // namespace

void GameScene::Start() {
    Common::GameBoard* board = gameBoard.Get();
    if (!board) return;
    board->LoadLevelData();
    board->InitializeObjectPools();
    board->SetupLevel();
    // Read after SetupLevel, because the set-up replaces the board's level.
    level = board->level.get();
    if (level) OpenGoalsPopup();
}

void GameScene::OpenGoalsPopup() {
    // The popup closes itself 2.4 s after it shows and then starts the game.
    OpenPopup<Popups::LevelGoalsPopup>("Popups/LevelGoalsPopup", [this](Popups::LevelGoalsPopup* popup) {
        // The level is fetched when the popup opens, not when it is requested, as a restart may
        // have come in between.
        if (const Common::Level* current = CurrentLevel()) popup->SetGoals(current->goals);
    });
}

// NOTE: `level` is the board's, which a new set-up replaces; an action that
// runs a frame or more later reads it again instead of keeping the old one.
const Common::Level* GameScene::CurrentLevel() {
    // Refreshes the member as well as returning it, so code that has just called this may go on to
    // use `level` directly.
    level = gameBoard ? gameBoard->level.get() : nullptr;
    return level;
}

void GameScene::Update() {
    Common::GameBoard* board = gameBoard.Get();
    if (!board || !gameStarted) return;
    // After the end, input handling goes on just while the board is still awarding.
    if (gameFinished && !board->CurrentlyAwarding()) return;
    // An entry whose popup is gone holds nothing back.
    if (std::any_of(currentPopups.begin(), currentPopups.end(), [](const auto& popup) { return popup.Get(); })) return;
    if (!boosterMode) {
        board->HandleInput();
        return;
    }
    // The button may have gone since booster mode began; null then goes to the general booster
    // handler.
    UI::BuyBoosterButton* button = currentBoosterButton.Get();
    if (button && button->toolType == Common::ToolType::Switch)
        board->HandleSwitchBoosterInput(button);
    else
        board->HandleBoosterInput(button);
}

void GameScene::StartGame() {
    gameStarted = true;
    if (gameBoard) gameBoard->StartGame();
}

void GameScene::EndGame() {
    gameFinished = true;
    if (gameBoard) gameBoard->EndGame();
}

// Clears the finished flag so that Update passes input again and CheckEndGame can judge the next
// end.
void GameScene::Continue() {
    gameFinished = false;
    if (gameBoard) gameBoard->Continue();
}

void GameScene::CheckEndGame() {
    Common::GameBoard* board = gameBoard.Get();
    // A finished game returns here, so repeated checks do not start a second end sequence.
    // CurrentLevel also refreshes `level` for the lines below.
    if (gameFinished || !board || !CurrentLevel() || !board->gameState) return;
    // A null goal counts as complete, and so does an empty goal list.
    const bool complete = std::all_of(level->goals.begin(), level->goals.end(),
                                      [&](const auto& goal) { return !goal || goal->IsComplete(*board->gameState); });
    // Covers both kinds of limit. The flag it sets is what the last line of this method reads to
    // tell that the game was lost.
    if (board->currentLimit <= 0) EndGame();
    if (complete) {
        // Completion wins over the limit: the move that used the last one may also finish the goals.
        EndGame();
        // Stays set until the win popup's opened action or a restart clears it.
        _winSequenceRunning = true;
        int nextLevel = engine::Prefs::GetInt("next_level");
        // A saved value of 0 stands for a player who is still at level 1.
        if (nextLevel == 0) nextLevel = 1;
        // Progress moves on just for the level that is next in line. With next_level at 7, winning
        // level 7 stores 8; winning level 3 again leaves 7 and sets unlockedNextLevel to false.
        const bool inSequence = nextLevel == level->id;
        if (inSequence) engine::Prefs::SetInt("next_level", level->id + 1);
        if (auto* manager = Common::PuzzleMatchManager::instance()) manager->unlockedNextLevel = inSequence;
        Log(Logging::VictoryScreen, this);
        // Moves left over are turned into an award first, so the win popup is not scheduled here.
        // A timed level goes straight on to its popup.
        if (level->limitType == Common::LimitType::Moves && board->currentLimit > 0) {
            board->AwardSpecialCandies();
            return;
        }
        StartCoroutine(OpenWinPopupAsync());
        return;
    }
    if (gameFinished) StartCoroutine(OpenNoMovesOrTimePopupAsync());
}

engine::Coroutine GameScene::OpenWinPopupAsync() {
    // The wait comes before the request, and OpenPopup adds at least one more frame before the
    // popup is placed.
    co_await engine::WaitForSeconds{EndGamePopupDelay()};
    OpenWinPopup();
}

engine::Coroutine GameScene::OpenNoMovesOrTimePopupAsync() {
    co_await engine::WaitForSeconds{EndGamePopupDelay()};
    OpenNoMovesOrTimePopup();
}

// Stars, coins and the best score are stored in the opened action, so they are given when the
// popup has been placed and not when it is asked for.
void GameScene::OpenWinPopup() {
    OpenPopup<Popups::WinPopup>("Popups/WinPopup", [this](Popups::WinPopup* popup) {
        // Cleared before the early return below, so the flag does not stay set when the level or
        // board is gone.
        _winSequenceRunning = false;
        const Common::GameBoard* board = gameBoard.Get();
        if (!CurrentLevel() || !board) return;
        engine::Prefs::SetInt(LevelKey("level_stars_", level->id), 3);
        CurrencyManager::instance().ChangeCurrency(CurrencyManager::CurrencyType::Stars, false, 3, true);
        CurrencyManager::instance().ChangeCurrency(CurrencyManager::CurrencyType::Coins, false, level->cash, true);
        GameSwitchManager::instance().OnCompleteCurrentMatch3Round(GameSwitchManager::LevelState::Win);
        popup->SetLevel(level->id);
        const int score = board->gameState ? board->gameState->score : 0;
        const std::string scoreKey = LevelKey("level_score_", level->id);
        // Keeps the best score: with 1200 saved, a round of 900 leaves 1200, though the popup
        // still shows 900.
        if (engine::Prefs::GetInt(scoreKey) < score) engine::Prefs::SetInt(scoreKey, score);
        popup->SetScore(score);
        if (gameUi) popup->SetGoals(gameUi->goalGroup.Get());
    });
}

// Unlike a win, the cost of a loss does not wait for the popup: the life is taken and the round
// reported as lost at the call, and the opened action just fills in the texts.
void GameScene::OpenLosePopup() {
    if (auto* manager = Common::PuzzleMatchManager::instance(); manager && manager->livesSystem)
        manager->livesSystem->RemoveLife();
    GameSwitchManager::instance().OnCompleteCurrentMatch3Round(GameSwitchManager::LevelState::Lose);
    OpenPopup<Popups::LosePopup>("Popups/LosePopup", [this](Popups::LosePopup* popup) {
        const Common::GameBoard* board = gameBoard.Get();
        if (!CurrentLevel() || !board) return;
        popup->SetLevel(level->id);
        popup->SetScore(board->gameState ? board->gameState->score : 0);
        if (gameUi) popup->SetGoals(gameUi->goalGroup.Get());
    });
}

void GameScene::OpenNoMovesOrTimePopup() {
    OpenPopup<Popups::NoMovesOrTimePopup>("Popups/NoMovesOrTimePopup",
                                          [this](Popups::NoMovesOrTimePopup* popup) { popup->SetGameScene(this); });
    // Logged at the request, before the popup has been loaded.
    Log(Logging::OutOfMoves, this);
}

void GameScene::RestartGame() {
    // Update ignores the board from here until StartGame runs again, so no input reaches it while
    // the new goals are shown.
    gameStarted = false;
    gameFinished = false;
    _winSequenceRunning = false;
    Common::GameBoard* board = gameBoard.Get();
    if (!board) return;
    // Only the set-up is repeated; the level data and object pools from Start are kept. It
    // replaces the board's level, hence the fresh read on the next line.
    board->SetupLevel();
    level = board->level.get();
    if (level) OpenGoalsPopup();
}

// Locked before the game starts and while a goals, end or out-of-moves popup is anywhere on the
// stack, even under another popup. The pause button and booster mode both ask this first.
bool GameScene::ControlsLocked() const {
    return !gameStarted || HasPopupOfType<Popups::LevelGoalsPopup>() || HasPopupOfType<Popups::EndGamePopup>() ||
           HasPopupOfType<Popups::NoMovesOrTimePopup>();
}

void GameScene::OnPauseButtonPressed() {
    if (ControlsLocked()) return;
    // The button works as a toggle: with the settings or another popup open, a press closes the
    // top one instead of stacking a second.
    if (HasOpenPopup()) {
        CloseCurrentPopup();
        return;
    }
    Log(Logging::Settings, this);
    OpenPopup<Popups::InGameSettingsPopup>("Popups/InGameSettingsPopup");
}

engine::Coroutine GameScene::ShowComplimentText(UI::ComplimentType type) {
    if (gameFinished) co_return;
    const auto* timing = Common::VFXTimingManager::instance();
    // Without a timing manager the wait is 0 s. The pool is looked at after the wait, so what is
    // tested is what is used.
    co_await engine::WaitForSeconds{timing ? timing->delayBeforeShowingCompliment : 0.0};
    if (!fxPool || !fxPool->complimentTextPool) co_return;
    engine::SceneObject* compliment = fxPool->complimentTextPool->GetObject();
    // The pool may have no object to give, in which case the compliment is skipped.
    if (!compliment) co_return;
    compliment->SetParent(canvas ? &canvas->GetObject() : nullptr, false);
    if (auto* text = compliment->GetComponent<UI::ComplimentText>()) text->SetComplimentType(type);
}

void GameScene::EnableBoosterMode(UI::BuyBoosterButton* button) {
    if (!button || ControlsLocked()) return;
    boosterMode = true;
    // Update reads this to choose between the switch handler and the general one.
    currentBoosterButton = button;
    FadeBoosterOverlay(0, 1, BoosterFadeInSeconds, true);
    if (gameBoard) gameBoard->OnBoosterModeEnabled();
    EndToolSelectTutorialStep();
    // The text is the last thing set, so a scene without it still enters booster mode in full.
    if (!ingameBoosterText) return;
    switch (button->toolType) {
        case Common::ToolType::Lollipop:
            ingameBoosterText->text = "Select a tile for the lollipop:";
            break;
        case Common::ToolType::Bomb:
            ingameBoosterText->text = "Select a tile for the bomb:";
            break;
        case Common::ToolType::Switch:
            ingameBoosterText->text = "Swap two tiles:";
            break;
        case Common::ToolType::ColorBomb:
            ingameBoosterText->text = "Select a tile for the color bomb:";
            break;
    }
}

// Picking the tool is what a tool-select step asks for: it ends, and so does
// the step current after it.
void GameScene::EndToolSelectTutorialStep() {
    auto* tutorials = Tutorial::TutorialManager::instance();
    Tutorial::Tutorial* tutorial = tutorials ? tutorials->levelTutorial.Get() : nullptr;
    if (!tutorial || !tutorial->CurrentTutorialStepIsType(Tutorial::LevelTutorialStep::TutorialStepType::ToolSelect))
        return;
    if (Tutorial::TutorialStep* step = tutorial->CurrentStep()) step->End();
    // Ending the step above may have made another one current; this goes through the board to end
    // that one too.
    if (gameBoard) gameBoard->EndCurrentTutorialStepIfExists();
}

void GameScene::DisableBoosterMode() {
    boosterMode = false;
    // Stops a fade-in that is still running, which would otherwise write the same alphas as the
    // fade-out and turn raycast blocking back on when it completed.
    engine::Tweens::Cancel(ingameBoosterBgTweenId);
    FadeBoosterOverlay(1, 0, BoosterFadeOutSeconds, false);
    if (gameBoard) gameBoard->OnBoosterModeDisabled();
}

void GameScene::FadeBoosterOverlay(float from, float to, double seconds, bool blocksWhenDone) {
    if (!ingameBoosterPanel) return;
    engine::SceneObject& overlay = ingameBoosterPanel->GetObject();
    // The tween runs over later frames, so it holds references that it can test instead of plain
    // pointers to the groups.
    engine::Ref<engine::ui::CanvasGroup> panelGroup(overlay.GetComponent<engine::ui::CanvasGroup>());
    engine::Ref<engine::ui::CanvasGroup> textGroup(
        ingameBoosterText ? ingameBoosterText->GetObject().GetComponent<engine::ui::CanvasGroup>() : nullptr);
    auto handle = engine::Tweens::Value(&overlay, from, to, seconds, [panelGroup, textGroup](float value) {
        if (panelGroup) panelGroup->alpha = value;
        if (textGroup) textGroup->alpha = value;
    });
    handle.SetOnComplete([panelGroup, blocksWhenDone] {
        // Blocking changes when the fade completes; until then the panel keeps the setting it had.
        if (panelGroup) panelGroup->blocksRaycasts = blocksWhenDone;
    });
    // Only the fade-in's id is kept, since that is the one DisableBoosterMode cancels.
    if (blocksWhenDone) ingameBoosterBgTweenId = handle.Id();
}

// Without a board, this and the loaded level read as 0.
int GameScene::GetMovesRemaining() const { return gameBoard ? gameBoard->currentLimit : 0; }
int GameScene::GetLoadedLevel() const { return gameBoard ? gameBoard->loadedLevel : 0; }
// From the board's level: the scene's own copy is taken only after the set-up
// that already reports these.
std::string GameScene::GetGoalsForLoadedLevel() const {
    // The board, its level and its game state must all exist before the last line reads them;
    // otherwise the answer is an empty pair of braces.
    if (!gameBoard || !gameBoard->level || !gameBoard->gameState) return "{}";
    return Common::GoalsText(gameBoard->level->goals, *gameBoard->gameState, Common::GoalsTextForm::Full);
}

std::string GameScene::GetGoalsRemaining() const {
    if (!gameBoard || !gameBoard->level || !gameBoard->gameState) return "{}";
    // The same goals and state as above, written in the form that tells what is left.
    return Common::GoalsText(gameBoard->level->goals, *gameBoard->gameState, Common::GoalsTextForm::Remaining);
}

// The strings are the names scene data refers to. The two methods registered at the end can be
// called by name from a button, so their strings must match that data.
ENGINE_REGISTER_TYPES {
    // The base first: a derived type takes its base's fields when it is registered.
    engine::RegisterComponent<Core::BaseScene>("Cobbleton.Core.BaseScene").Field("canvas", &Core::BaseScene::canvas);
    engine::RegisterComponent<GameScene, Core::BaseScene>("Cobbleton.Game.Scenes.GameScene")
        .Field("gameBoard", &GameScene::gameBoard)
        .Field("gameUi", &GameScene::gameUi)
        .Field("fxPool", &GameScene::fxPool)
        .Field("ingameBoosterPanel", &GameScene::ingameBoosterPanel)
        .Field("ingameBoosterText", &GameScene::ingameBoosterText);
    engine::ui::RegisterMethods<GameScene>()
        .Method("OnPauseButtonPressed", &GameScene::OnPauseButtonPressed)
        .Method("RestartGame", &GameScene::RestartGame);
}

}  // namespace Cobbleton::Game::Scenes

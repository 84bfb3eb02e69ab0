// The controller of the level scene "GameScene": it has the board load and
// build the level, shows the goals preview and starts play when it closes,
// hands the pointer to the board every frame, decides after every settle
// whether the level is won, out of moves or time, or still running, opens
// the end popups, credits the win, keeps the per-level records of the device,
// restarts on replay, and runs booster mode and the cascade compliments.
// Leaving the level is a popup button's call to the switch.
#pragma once

#include <string>

#include "engine/tasks/Coroutine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match3/scenes/BaseScene.h"
#include "match3/ui/ComplimentText.h"

namespace Cobbleton::Game::Common {
class GameBoard;
class GameUi;
class FxPool;
class Level;
}  // namespace Cobbleton::Game::Common
namespace Cobbleton::Game::UI {
class BuyBoosterButton;
}

namespace Cobbleton::Game::Scenes {

class GameScene : public Core::BaseScene {
public:
    static constexpr double BoosterFadeInSeconds = 0.4;
    static constexpr double BoosterFadeOutSeconds = 0.2;

    engine::Ref<Common::GameBoard> gameBoard;
    engine::Ref<Common::GameUi> gameUi;
    const Common::Level* level = nullptr;  // the board's, copied after every set-up
    engine::Ref<Common::FxPool> fxPool;
    engine::Ref<engine::ui::Image> ingameBoosterPanel;
    engine::Ref<engine::ui::Text> ingameBoosterText;
    bool gameStarted = false;
    bool gameFinished = false;
    bool boosterMode = false;
    engine::Ref<UI::BuyBoosterButton> currentBoosterButton;
    engine::TweenId ingameBoosterBgTweenId = 0;

    void Start() override;
    void Update() override;

    void StartGame();
    void EndGame();
    // NOTE: virtual so that tests can count the board's end checks.
    virtual void CheckEndGame();
    void Continue();
    void RestartGame();
    engine::Coroutine OpenWinPopupAsync();
    engine::Coroutine OpenNoMovesOrTimePopupAsync();
    void OpenWinPopup();
    void OpenLosePopup();
    void OpenNoMovesOrTimePopup();
    void OnPauseButtonPressed();
    engine::Coroutine ShowComplimentText(UI::ComplimentType type);
    void EnableBoosterMode(UI::BuyBoosterButton* button);
    void DisableBoosterMode();

    // Whether the pause and booster controls ignore presses: before the level
    // starts, and while the goals preview or an end popup is open (closing one
    // of those from the pause control would leave the level without a way on).
    bool ControlsLocked() const;

    int GetMovesRemaining() const;
    int GetLoadedLevel() const;
    // The goals as analytics texts: "{Red: 20, }" (GoalsText.h).
    std::string GetGoalsForLoadedLevel() const;
    std::string GetGoalsRemaining() const;

    // The board's level of the moment (and `level` brought up to date).
    const Common::Level* CurrentLevel();

protected:
    // The back key would leave a won level before its win is credited.
    bool IgnoresBackButton() const override { return _winSequenceRunning; }

private:
    void OpenGoalsPopup();
    void FadeBoosterOverlay(float from, float to, double seconds, bool blocksWhenDone);
    void EndToolSelectTutorialStep();

    // From the win until the win popup is on screen, or a restart.
    bool _winSequenceRunning = false;
};

}  // namespace Cobbleton::Game::Scenes

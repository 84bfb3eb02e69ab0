// The controller of the level scene "GameScene": it has the board load and
// build the level and starts play. The goals preview, the input hand-off, the
// end check and the end popups join it with the level flow; until then a level
// starts at once and the end check does nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Coroutine.h"
#include "match3/scenes/BaseScene.h"

namespace Cobbleton::Game::Common {
class GameBoard;
class GameUi;
class FxPool;
class Level;
}  // namespace Cobbleton::Game::Common
namespace Cobbleton::Game::UI {
class BuyBoosterButton;
}

namespace Cobbleton::Game::UI {
class BuyBoosterButton;
}

namespace Cobbleton::Game::Scenes {

class GameScene : public Core::BaseScene {
public:
    engine::Ref<Common::GameBoard> gameBoard;
    engine::Ref<Common::GameUi> gameUi;
    const Common::Level* level = nullptr;  // the board's, copied after every set-up
    engine::Ref<Common::FxPool> fxPool;
    bool gameStarted = false;
    bool gameFinished = false;
    bool boosterMode = false;
    engine::Ref<UI::BuyBoosterButton> currentBoosterButton;

    void Start() override;
    // The input hand-off: the board reads the pointer once per frame while
    // the level plays, or while the end-of-level award may be skipped.
    void Update() override;

    void StartGame();
    void EndGame();
    void Continue();
    // NOTE: virtual so that tests can count the board's end checks.
    virtual void CheckEndGame() {}
    // NOTE: the overlay's fades and the booster prompt come with the level flow.
    void EnableBoosterMode(UI::BuyBoosterButton* button);
    void DisableBoosterMode();

    // The win popup after the end-of-game delay, or at once.
    engine::Coroutine OpenWinPopupAsync();
    void OpenWinPopup();

    int GetMovesRemaining() const;
    int GetLoadedLevel() const;
    // The goals as analytics texts: "{Red: 20, }" (GoalsText.h).
    std::string GetGoalsForLoadedLevel() const;
    std::string GetGoalsRemaining() const;

    // NOTE: stand-ins for the scene base's popup stack, as far as the board's
    // regeneration needs it: the popup opens at once on the level canvas, its
    // darkening is part of its template, and closing destroys it.
    template <class T>
    void OpenPopup(const std::string& popupName, std::function<void(T*)> onOpened, bool darkenBackground) {
        engine::SceneObject* popup = InstantiatePopup(popupName, darkenBackground);
        if (popup && onOpened) onOpened(popup->GetComponent<T>());
    }
    void CloseCurrentPopup();
    std::vector<engine::Ref<engine::SceneObject>> currentPopups;

private:
    engine::SceneObject* InstantiatePopup(const std::string& popupName, bool darkenBackground);
};

}  // namespace Cobbleton::Game::Scenes

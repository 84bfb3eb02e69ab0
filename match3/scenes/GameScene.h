// The controller of the level scene "GameScene": it has the board load and
// build the level and starts play. The goals preview, the input hand-off, the
// end check and the end popups join it with the level flow; until then a level
// starts at once and the end check does nothing.
#pragma once

#include "engine/core/Component.h"

namespace Cobbleton::Game::Common {
class GameBoard;
class GameUi;
class FxPool;
class Level;
}  // namespace Cobbleton::Game::Common

namespace Cobbleton::Game::Scenes {

class GameScene : public engine::Component {
public:
    engine::Ref<Common::GameBoard> gameBoard;
    engine::Ref<Common::GameUi> gameUi;
    const Common::Level* level = nullptr;  // the board's, copied after every set-up
    engine::Ref<Common::FxPool> fxPool;
    bool gameStarted = false;
    bool gameFinished = false;

    void Start() override;

    void StartGame();
    void EndGame();
    void Continue();
    void CheckEndGame() {}

    int GetMovesRemaining() const;
    int GetLoadedLevel() const;
};

}  // namespace Cobbleton::Game::Scenes

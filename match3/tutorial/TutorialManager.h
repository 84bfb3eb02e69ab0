// The level scene's tutorial registry and its mask, as the board's set-up
// reaches them. The steps, the speech, the mask's holes and the finger come
// with the level tutorial.
#pragma once

#include "engine/core/Component.h"

namespace Cobbleton::Game::Common {
class GameBoard;
class Level;
}  // namespace Cobbleton::Game::Common

namespace Cobbleton::Game::Tutorial {

class TutorialManager : public engine::Component {
public:
    static TutorialManager* instance();
    void Awake() override;
    void OnDestroy() override;

    void SetLevelTutorial(const Common::Level&) {}
    // Whether a level tutorial step is showing; the board holds its hint back meanwhile.
    bool IsLevelTutorialActive() const { return false; }
};

}  // namespace Cobbleton::Game::Tutorial

class TutorialMask : public engine::Component {
public:
    static TutorialMask* instance();
    void Awake() override;
    void OnDestroy() override;

    Cobbleton::Game::Common::GameBoard* board = nullptr;
};

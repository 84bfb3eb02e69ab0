// The level scene's tutorial registry: every tutorial registers by name on its
// first frame; the level tutorial takes its steps from the level file. The
// board asks it whether the level tutorial runs and which pieces a step lets
// the player touch.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/OrderedMap.h"
#include "match3/tutorial/TutorialMask.h"

namespace Cobbleton::Game::Common {
class GameBoard;
class Level;
}  // namespace Cobbleton::Game::Common

namespace Cobbleton::Game::Tutorial {

class Tutorial;

class TutorialManager : public engine::Component {
public:
    static TutorialManager* instance();
    void Awake() override;
    void OnDestroy() override;

    engine::Ref<Common::GameBoard> board;
    engine::OrderedMap<std::string, engine::Ref<Tutorial>> tutorialsByName;
    engine::Ref<Tutorial> levelTutorial;

    bool DoesTutorialExist(const std::string& name) const;
    void SetTutorial(const std::string& name, Tutorial* tutorial);
    void SetLevelTutorial(const Common::Level& level);
    bool IsLevelTutorialActive() const;
    // Whether the board may let the player touch this piece now: any piece,
    // unless the current step is a demonstrated move with both cells set.
    bool IsLevelTutorialWhitelistingTileObject(const engine::SceneObject* tileObject) const;
    void EndAll();
    void Reload();
};

}  // namespace Cobbleton::Game::Tutorial

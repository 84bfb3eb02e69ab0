// The puzzle's persistent manager as the level scene needs it so far: the
// configuration it reads once and the level to load. Currencies, lives and the
// hooks of the meta game come with the switch between the two.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/scene/Template.h"
#include "match3/analytics/EventLogger.h"
#include "match3/levels/GameConfiguration.h"

namespace Cobbleton::Game::Common {

class PuzzleMatchManager : public engine::Component {
public:
    static PuzzleMatchManager* instance();

    std::unique_ptr<GameConfiguration> gameConfig;
    int lastSelectedLevel = 0;

    void Awake() override;
    void OnDestroy() override;

    // Hooks of the meta game, handed over on every entry into a level.
    void SetLoggingCallback(EventLogger::Callback loggingCallback);
};

// In the level scene: makes the puzzle manager from its template when the
// level scene runs without the meta game.
class Loader : public engine::Component {
public:
    engine::TemplateRef gameManager;
    void Awake() override;
};

}  // namespace Cobbleton::Game::Common

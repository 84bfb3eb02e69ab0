// One step of a level's tutorial as the level file gives it; the tutorial
// itself turns the steps into speech, masks and the demonstrated move.
#pragma once

#include <string>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "match3/levels/LevelEnums.h"

namespace Cobbleton::Game::Tutorial {

class LevelTutorialStep {
public:
    enum class TutorialStepType : int { Speech = 0, SwapOrDoubleTap, ToolSelect, ToolUse };

    LevelTutorialStep();

    TutorialStepType type = TutorialStepType::Speech;
    std::string dialog;
    bool unmaskGoal = false;
    bool unmaskMoves = false;
    engine::OrderedMap<Common::ToolType, bool> unmaskedTools;
    std::vector<std::vector<int>> unmaskedCoords;
    float beginningDelayInSeconds = 0;
    std::vector<int> onlyValidMoveStart;
    std::vector<int> onlyValidMoveEnd;
};

}  // namespace Cobbleton::Game::Tutorial

namespace Cobbleton::Game::Common {
COBBLETON_ENUM_NAMES(Tutorial::LevelTutorialStep::TutorialStepType, "Speech", "SwapOrDoubleTap", "ToolSelect",
                     "ToolUse");
}  // namespace Cobbleton::Game::Common

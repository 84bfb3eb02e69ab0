// One level file: the board's size and cells, the limit, the goals, the
// colours random candies may take, the tutorial and the rewards. Read once
// per level start and never written by the game.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "match3/levels/Goal.h"
#include "match3/levels/LevelTile.h"
#include "match3/levels/LevelTutorialStep.h"

namespace Cobbleton::Game::Common {

class Level {
public:
    int id = 0;
    int width = 0;
    int height = 0;
    // Row after row from the top: cell (x, y) is at x + y * width. Null entries are plain cells.
    std::vector<std::unique_ptr<LevelTile>> tiles;
    LimitType limitType = LimitType::Moves;
    int limit = 0;
    std::vector<std::unique_ptr<Goal>> goals;
    engine::OrderedMap<CandyColor, int> availableColorWeights;
    std::vector<std::unique_ptr<Tutorial::LevelTutorialStep>> tutorialSteps;
    int score1 = 0;
    int score2 = 0;
    int score3 = 0;
    int cash = 0;
    int collectableChance = 0;
    engine::OrderedMap<ToolType, bool> availableBoosters;
};

}  // namespace Cobbleton::Game::Common

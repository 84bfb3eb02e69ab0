// A level's goals as the level file gives them. What each goal needs to be met
// is the goals' own business; here they are the data the set-up and the HUD read.
#pragma once

#include "match3/levels/LevelEnums.h"

namespace Cobbleton::Game::Common {

class Goal {
public:
    virtual ~Goal() = default;

protected:
    Goal() = default;
};

class ReachScoreGoal : public Goal {
public:
    int score = 0;
};

class CollectCandyGoal : public Goal {
public:
    CandyColor candyType = CandyColor::Blue;
    int amount = 0;
};

class CollectObstacleGoal : public Goal {
public:
    ObstacleType obstacleType = ObstacleType::None;
    int amount = 0;
};

class CollectSpecialBlockGoal : public Goal {
public:
    SpecialBlockType specialBlockType = SpecialBlockType::Marshmallow;
    int amount = 0;
};

class CollectCollectableGoal : public Goal {
public:
    CollectableType collectableType = CollectableType::Cherry;
    int amount = 0;
};

class DestroyAllChocolateGoal : public Goal {
public:
    bool completed = false;
};

class CollectCookieGoal : public Goal {
public:
    int amount = 0;
};

class CollectCherryAppleGoal : public Goal {
public:
    int amount = 0;
};

}  // namespace Cobbleton::Game::Common

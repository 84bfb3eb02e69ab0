// One cell of a level file. The plain LevelTile is a cell with a background
// and no piece; the kinds below say which piece the set-up puts there. A null
// entry in a level's list behaves as a plain LevelTile without obstacle.
#pragma once

#include "match3/levels/LevelEnums.h"

namespace Cobbleton::Game::Common {

class LevelTile {
public:
    virtual ~LevelTile() = default;

    ObstacleType obstacleType = ObstacleType::None;
    int obstacleCount = 0;
    int itemCount = 1;
};

class CandyTile : public LevelTile {
public:
    CandyType type = CandyType::BlueCandy;
};

class SpecialCandyTile : public LevelTile {
public:
    SpecialCandyType type = SpecialCandyType::HorizontalUniversalRocket;
};

class SpecialBlockTile : public LevelTile {
public:
    SpecialBlockType type = SpecialBlockType::Marshmallow;
};

class CollectableTile : public LevelTile {
public:
    CollectableType type = CollectableType::Cherry;
};

// Outside the board: no piece and no background, and the border goes around it.
class HoleTile : public LevelTile {};
// Starts empty; the first refill fills it.
class EmptyBlockTile : public LevelTile {};
class CookieTile : public LevelTile {};
class CherryAppleTile : public LevelTile {};

}  // namespace Cobbleton::Game::Common

// A level's goals as the level file gives them, each with the test that tells
// whether an attempt's progress meets it and a text for logs. The board reads
// them to decide the end of a level and whether a piece still counts; the
// HUD shows them. Only the HUD ever marks a chocolate goal complete.
#pragma once

#include <string>

#include "match3/levels/LevelEnums.h"

namespace Cobbleton::Game::Common {

class GameState;

class Goal {
public:
    virtual ~Goal() = default;

    virtual bool IsComplete(const GameState& state) const = 0;
    virtual std::string ToString() const = 0;

protected:
    Goal() = default;
};

// Nothing on the board adds to the score, so this is met from the start at
// 0 or less and never otherwise.
class ReachScoreGoal : public Goal {
public:
    int score = 0;

    bool IsComplete(const GameState& state) const override;
    std::string ToString() const override;
};

class CollectCandyGoal : public Goal {
public:
    CandyColor candyType = CandyColor::Blue;
    int amount = 0;

    bool IsComplete(const GameState& state) const override;
    std::string ToString() const override;
};

class CollectObstacleGoal : public Goal {
public:
    ObstacleType obstacleType = ObstacleType::None;
    int amount = 0;

    bool IsComplete(const GameState& state) const override;
    std::string ToString() const override;
};

class CollectSpecialBlockGoal : public Goal {
public:
    SpecialBlockType specialBlockType = SpecialBlockType::Marshmallow;
    int amount = 0;

    bool IsComplete(const GameState& state) const override;
    std::string ToString() const override;
};

class CollectCollectableGoal : public Goal {
public:
    CollectableType collectableType = CollectableType::Cherry;
    int amount = 0;

    bool IsComplete(const GameState& state) const override;
    std::string ToString() const override;
};

// Complete once the HUD has seen the last chocolate go and set `completed`,
// which can be a settle after the chocolate's destruction.
class DestroyAllChocolateGoal : public Goal {
public:
    bool completed = false;

    bool IsComplete(const GameState& state) const override;
    std::string ToString() const override;
};

class CollectCookieGoal : public Goal {
public:
    int amount = 0;

    bool IsComplete(const GameState& state) const override;
    std::string ToString() const override;
};

class CollectCherryAppleGoal : public Goal {
public:
    int amount = 0;

    bool IsComplete(const GameState& state) const override;
    std::string ToString() const override;
};

}  // namespace Cobbleton::Game::Common

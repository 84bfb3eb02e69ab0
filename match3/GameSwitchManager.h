// Switches between the meta game and a puzzle level. So far only the outcome
// of a level, which the player keeps and the save stores as its number.
#pragma once

class GameSwitchManager {
public:
    enum class LevelState : int { NotStarted = 0, InProgress = 1, Win = 2, Lose = 3, WinRewardsClaimed = 4 };
};

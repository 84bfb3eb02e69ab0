// Switches between the meta game and a puzzle level. So far only the outcome
// of a level, which the player keeps and the save stores as its number, and
// the two events that tell the rest of the game a level is shown or gone.
#pragma once

#include "engine/events/Event.h"

class GameSwitchManager {
public:
    enum class LevelState : int { NotStarted = 0, InProgress = 1, Win = 2, Lose = 3, WinRewardsClaimed = 4 };

    // Raised once a level has been loaded and the meta game hidden.
    static inline engine::Event<> OnMatch3Start;
    // Raised once the level has been unloaded and the meta game restored.
    static inline engine::Event<> OnMatch3End;
};

// Plays the visual-novel story scripts. So far only the state that the player
// keeps of the last script played (saved as its number).
#pragma once

class StoryPlayer {
public:
    enum class StoryState : int { JustStarted = 0, IsCompleted = 1 };
};

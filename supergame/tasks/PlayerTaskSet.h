// A set of story tasks. Its state is kept by the player for the run only.
#pragma once

class PlayerTaskSet {
public:
    enum class TaskSetState : int { Ready = 0, Finished = 1 };
};

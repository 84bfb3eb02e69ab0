// A story task of the meta game. The task engine comes later; its state is
// already stored per task id by the player, and saved as these numbers.
#pragma once

class PlayerTask {
public:
    enum class TaskState : int { Ready = 0, Queued = 1, PendingFinished = 2, Finished = 3 };
};

// The input state the game reads during a frame: the pointer (mouse or first
// touch) down, held, up and position, and keys down, held and up. "Down" and
// "up" are true only in the frame in which they happened. The platform layer,
// the scripted input and tests feed events; they take effect when the next
// frame begins (BeginFrame, from the frame loop's input hook).
#pragma once

#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace engine::input {

enum class PointerAction { Down, Up, Move };

class Input {
public:
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    // Screen pixels, origin at the top left, y down.
    static Vector2 MousePosition();

    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);

    static void FeedPointer(PointerAction action, Vector2 position, int button = 0);
    static void FeedKey(Key key, bool down);

    // Applies the events fed since the last call, in order.
    static void BeginFrame();
    // Forgets every state and queued event.
    static void Reset();
};

}  // namespace engine::input

// Routes the pointer to the UI each frame: the topmost element whose graphic
// takes hits (a raycast target, no fader above it that stops blocking) gets
// the press; the press, release and click go to the nearest handlers at or
// above it. Faders that turn interaction off leave the hit where it is (the
// element still blocks what is below) but buttons under them ignore clicks.
#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {

class Graphic;

struct RaycastHit {
    SceneObject* object = nullptr;
    Graphic* graphic = nullptr;
};

class EventSystem {
public:
    // Called once per frame after the input state is updated.
    static void Process();
    // The topmost element at a screen point that takes the pointer, if any.
    static std::optional<RaycastHit> Raycast(Vector2 screen);
    // Whether the pointer is over such an element now (the game ignores such touches).
    static bool IsPointerOverGameObject();
    static void Reset();
};

}  // namespace engine::ui

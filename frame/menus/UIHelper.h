// Helpers for UI objects.
#pragma once

#include "engine/core/SceneObject.h"

class UIHelper {
public:
    UIHelper() = delete;
    // Sets the render layer of `obj` and of everything below it, depth first
    // in child order. A null object does nothing.
    static void SetLayerRecursively(engine::SceneObject* obj, int newLayer);
};

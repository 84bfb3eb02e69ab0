// The checkered background of one board cell, with a highlight child that
// flashes once when a piece over it blinks. Pooled like the pieces.
#pragma once

#include "engine/core/Component.h"
#include "engine/tasks/Coroutine.h"

namespace Cobbleton::Core {

class BackgroundTile : public engine::Component {
public:
    static constexpr double BlinkSeconds = 0.4;

    engine::Ref<engine::SceneObject> blinkingBackgroundPrefab;  // a child, inactive normally

    // Sizes the highlight to nine tenths of the cell's width.
    void Start() override;
    // Shows the highlight for 0.4 s. A second blink during the first does not
    // prolong it: the first one's end hides it.
    void Blink();

private:
    engine::Coroutine BlinkAsync();
};

}  // namespace Cobbleton::Core

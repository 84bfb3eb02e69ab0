// Moves a pointer graphic back and forth from its place towards an offset and
// back again, once per cycle, in fixed steps.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Cobbleton::Game::Tutorial {

class UIBackAndForth : public engine::Component {
public:
    engine::Vector3 maxOffset;
    float singleCycleDuration = 1;
    float secondsElapsed = 0;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace Cobbleton::Game::Tutorial

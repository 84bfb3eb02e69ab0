// Starts the lifecycle on its first frame, for scenes whose lifecycle manager
// does not start up on wake.
#pragma once

#include "engine/core/Component.h"

class LifecycleLauncher : public engine::Component {
public:
    void Start() override;
};

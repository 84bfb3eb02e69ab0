// The exit buttons of a level's popups point here: leaving the level for the
// meta game goes through the one switch between them.
#pragma once

#include "engine/core/Component.h"

namespace Cobbleton::Core {

class SceneTransition : public engine::Component {
public:
    void PerformTransition();
};

}  // namespace Cobbleton::Core

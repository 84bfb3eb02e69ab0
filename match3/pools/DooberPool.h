// The pool of the icons that fly from a collected piece to its goal.
#pragma once

#include "engine/core/Component.h"
#include "match3/pools/ObjectPool.h"

namespace Cobbleton::Game::Common {

class DooberPool : public engine::Component {
public:
    engine::Ref<Core::ObjectPool> genericDooberPool;

    Core::ObjectPool* GetGenericDooberPool() const { return genericDooberPool.Get(); }
};

}  // namespace Cobbleton::Game::Common

// Sends an effect back to its pool a set time after it was taken, on scaled
// game time. Which effect templates carry it is content.
#pragma once

#include "engine/core/Component.h"
#include "match3/pools/ObjectPool.h"

namespace Cobbleton::Core {

class AutoKillPooled : public engine::Component {
public:
    float time = 2.0f;
    engine::Ref<PooledObject> pooledObject;
    float accTime = 0;

    void OnEnable() override;
    void Start() override;
    void Update() override;
};

}  // namespace Cobbleton::Core

#include "match3/pools/AutoKillPooled.h"

#include "engine/loop/Time.h"
#include "engine/types/TypeRegistry.h"

namespace Cobbleton::Core {

void AutoKillPooled::OnEnable() { accTime = 0; }

void AutoKillPooled::Start() { pooledObject = GetObject().GetComponent<PooledObject>(); }

void AutoKillPooled::Update() {
    accTime += static_cast<float>(engine::Time::DeltaTime());
    if (accTime < time) return;
    // An effect placed in a scene by hand has no pool; it just stops.
    if (PooledObject* pooled = pooledObject.Get(); pooled && pooled->pool)
        pooled->pool->ReturnObject(&GetObject());
    else
        GetObject().SetActive(false);
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<AutoKillPooled>("Cobbleton.Core.AutoKillPooled").Field("time", &AutoKillPooled::time);
}

}  // namespace Cobbleton::Core

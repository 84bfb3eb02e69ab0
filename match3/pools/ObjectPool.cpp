/*
 * Lends out copies of a template from a stack of inactive ones and takes them back. The prefill
 * and an empty stack both go through CreateInstance, which marks the new object with the pool that
 * made it. GetObject removes the entry it hands out and ReturnObject lists it again, so an object
 * on loan is not in the list.
 */
#include "match3/pools/ObjectPool.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"

namespace Cobbleton::Core {

void ObjectPool::Initialize() {
    for (int i = 0; i < initialSize; ++i) {
        engine::SceneObject* instance = CreateInstance();
        // Stopping at the first failure means a missing template is logged once, not initialSize
        // times.
        if (!instance) return;
        instance->SetActive(false);
        instances.emplace_back(instance);
    }
}

engine::SceneObject* ObjectPool::GetObject() {
    engine::SceneObject* object = nullptr;
    // Something outside the pool may have destroyed an instance; skip it.
    while (!object && !instances.empty()) {
        object = instances.back().Get();
        instances.pop_back();
    }
    // A copy made here is not listed yet; it joins the stack when it is first returned.
    if (!object) object = CreateInstance();
    if (object) object->SetActive(true);
    return object;
}

void ObjectPool::ReturnObject(engine::SceneObject* object) {
    if (!object || !object->IsAlive()) return;
    object->SetActive(false);
    // A second return of the same object must not list it twice, or two later GetObject calls
    // would hand out the same instance.
    const bool listed =
        std::any_of(instances.begin(), instances.end(),
                    [object](const engine::Ref<engine::SceneObject>& entry) { return entry == object; });
    if (!listed) instances.emplace_back(object);
}

void ObjectPool::Reset() {
    // Collected first: returning deactivates objects under the walk.
    const auto active = Component::GetObject().GetComponentsInChildren<PooledObject>(engine::Inactive::Exclude);
    // Held as Refs, so an object or pool destroyed while earlier ones go back tests as null below.
    // An instance whose own pool is gone is taken in by this one.
    std::vector<std::pair<engine::Ref<ObjectPool>, engine::Ref<engine::SceneObject>>> toReturn;
    for (PooledObject* pooled : active) toReturn.emplace_back(pooled->pool, &pooled->GetObject());
    for (auto& [owner, object] : toReturn) {
        if (!object) continue;
        if (ObjectPool* home = owner.Get())
            home->ReturnObject(object.Get());
        else
            ReturnObject(object.Get());
    }
}

engine::SceneObject* ObjectPool::CreateInstance() {
    const engine::Template* source = prefab.Load();
    if (!source) {
        engine::Log::Error("Object pool {0} has no template to instantiate ({1})", Name(),
                           prefab.path.empty() ? std::string("none set") : prefab.path);
        return nullptr;
    }
    engine::SceneObject* instance = engine::Instantiate(*source, &Component::GetObject());
    if (!instance) return nullptr;
    auto* marker = instance->AddComponent<PooledObject>();
    marker->pool = this;
    return instance;
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<PooledObject>("Cobbleton.Core.PooledObject").Field("pool", &PooledObject::pool);
    engine::RegisterComponent<ObjectPool>("Cobbleton.Core.ObjectPool")
        .Field("prefab", &ObjectPool::prefab)
        .Field("initialSize", &ObjectPool::initialSize);
}

}  // namespace Cobbleton::Core

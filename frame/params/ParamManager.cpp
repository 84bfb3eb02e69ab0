#include "frame/params/ParamManager.h"

#include <stdexcept>

#include "engine/assets/Asset.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/types/TypeRegistry.h"

ENGINE_REGISTER_TYPES { engine::RegisterComponent<ParamManager>("ParamManager"); }

void ParamManager::Awake() {
    instance = this;
    _currencyParams.clear();
    // The callback may come after this manager is gone; the Ref tells.
    engine::Ref<ParamManager> self(this);
    _paramsHandle = engine::Assets::LoadByLabelAsync(ParamsLabel, nullptr, [self](const engine::AssetOperation& done) {
        if (self) self->OnParamsLoaded(done);
    });
}

void ParamManager::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
    engine::Assets::Release(_paramsHandle);
}

// A parameter asset that failed to load has been reported by the loader; the
// ones that loaded are still read.
void ParamManager::OnParamsLoaded(const engine::AssetOperation& operation) {
    for (const engine::Asset* asset : operation.Results()) {
        const engine::Template* tree = asset->GetTemplate();
        if (!tree || tree->Root().Name() != Currency::ParamFilename) continue;
        for (const Currency* currency : tree->Root().GetComponentsInChildren<Currency>()) {
            const std::string id = currency->ToString();
            // A duplicate id is broken content: it ends the filling, and the
            // loader logs it naming the id.
            if (_currencyParams.contains(id))
                throw std::invalid_argument("An item with the same key has already been added. Key: " + id);
            _currencyParams.emplace(id, currency);
        }
    }
}

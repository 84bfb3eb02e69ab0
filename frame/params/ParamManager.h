// The game's parameter assets: every asset labelled "params" is loaded once
// at creation, and the currency descriptions of "Currency Params" are kept by
// currency id for the HUD, the task rows and the reward screen, which look a
// currency up when they draw. The dictionary fills some frames after creation.
#pragma once

#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/OrderedMap.h"
#include "frame/params/Currency.h"

class ParamManager : public engine::Component {
public:
    static inline const std::string ParamsLabel = "params";

    // The live manager; null before one is created and after it is destroyed.
    static inline engine::Ref<ParamManager> instance;

    // Currency id -> its description. The descriptions belong to the loaded
    // parameter assets, which stay loaded for the whole run.
    engine::OrderedMap<std::string, const Currency*> _currencyParams;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnParamsLoaded(const engine::AssetOperation& operation);

    engine::AssetHandle _paramsHandle;
};

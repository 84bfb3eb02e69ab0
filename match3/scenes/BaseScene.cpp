#include "match3/scenes/BaseScene.h"

#include "engine/core/SceneObject.h"
#include "engine/types/TypeRegistry.h"

namespace Cobbleton::Core {

void BaseScene::PushBlackPanel() { currentPanels.push_back(engine::SceneObject::Create("Panel", &GetObject())); }

void BaseScene::PopBlackPanel() {
    if (currentPanels.empty()) return;
    engine::Ref<engine::SceneObject> panel = currentPanels.back();
    currentPanels.pop_back();
    if (panel) engine::Destroy(panel.Get());
}

ENGINE_REGISTER_TYPES { engine::RegisterComponent<BaseScene>("Cobbleton.Core.BaseScene"); }

}  // namespace Cobbleton::Core

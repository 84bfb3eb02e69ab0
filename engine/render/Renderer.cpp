#include "engine/render/Renderer.h"

#include "engine/render/LiveList.h"
#include "engine/types/TypeRegistry.h"

namespace engine::render {

void Renderer::OnEnable() { LiveList<Renderer>::Add(this); }
void Renderer::OnDisable() { LiveList<Renderer>::Remove(this); }

std::vector<Renderer*> Renderer::AllRenderers() {
    auto renderers = LiveList<Renderer>::Snapshot();
    std::erase_if(renderers, [](Renderer* r) { return !r->IsActiveAndEnabled(); });
    return renderers;
}

std::string ObjectPath(const SceneObject& object) {
    std::string path = object.Name();
    for (const SceneObject* o = object.Parent(); o; o = o->Parent()) path = o->Name() + "/" + path;
    return path;
}

ENGINE_REGISTER_TYPES {
    RegisterComponent<Renderer>("Engine.Render.Renderer")
        .Field("sortingLayerName", &Renderer::sortingLayerName)
        .Field("sortingOrder", &Renderer::sortingOrder);
}

}  // namespace engine::render

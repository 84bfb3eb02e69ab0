/*
 * Tracks enabled renderers through a shared live list, builds the slash-separated names that draw
 * commands carry, and turns a ring material into a plain triangle mesh. Enabling and disabling
 * keep the list current, and callers get a filtered snapshot of it.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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
    // Walks up from the object and prepends each parent: "Leaf", then "Child/Leaf", then
    // "Root/Child/Leaf".
    for (const SceneObject* o = object.Parent(); o; o = o->Parent()) path = o->Name() + "/" + path;
    return path;
}

void AppendRing(const Material& material, const std::string& source, Vector2 centre, Vector2 size, DrawList& out) {
    if (material.program != MaterialProgram::Ring) return;
    const float value = std::clamp(material.ProgramValue(), 0.0f, 1.0f);
    if (value <= 0) return;
    constexpr int kSegments = 32;
    const float outerX = size.x / 2, outerY = size.y / 2;
    // A value of 0.2 puts the inner edge at 0.9 of the outer radius; the full value of 1 puts it
    // at 0.5.
    const float inner = 1.0f - 0.5f * value;  // a stronger effect, a wider band
    DrawCommand c;
    c.kind = DrawKind::Mesh;
    c.source = source;
    c.color = {1, 1, 1, 0.5f * value};
    for (int i = 0; i < kSegments; ++i) {
        const double a = 2 * std::numbers::pi * i / kSegments;
        const auto cx = static_cast<float>(std::cos(a)), cy = static_cast<float>(std::sin(a));
        // Each step adds an outer vertex at an even index and its inner partner at the next odd
        // one, which the index arithmetic below relies on.
        c.vertices.push_back({{centre.x + cx * outerX, centre.y + cy * outerY}, {}, c.color});
        c.vertices.push_back({{centre.x + cx * outerX * inner, centre.y + cy * outerY * inner}, {}, c.color});
        // The modulo closes the ring: at i = 31, o is 62 and n wraps to 0, joining the last pair
        // to the first.
        const int o = 2 * i, n = 2 * ((i + 1) % kSegments);
        c.indices.insert(c.indices.end(), {o, o + 1, n, n, o + 1, n + 1});
    }
    out.push_back(std::move(c));
}

ENGINE_REGISTER_TYPES {
    RegisterRecord<Material>("Engine.Render.Material")
        .Field("program", &Material::program)
        .Field("programProperty", &Material::programProperty)
        .Field("floats", &Material::floats)
        .Field("colors", &Material::colors);
    RegisterComponent<Renderer>("Engine.Render.Renderer")
        .Field("sortingLayerName", &Renderer::sortingLayerName)
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Field("material", &Renderer::material);
}

}  // namespace engine::render

/*
 * Turns a mesh in object space into one draw command in screen pixels: each vertex goes through
 * the object's world transform and then the camera, and its colour is multiplied by the
 * renderer's.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/Camera.h"
#include "engine/render/WorldTransform.h"
#include "engine/types/TypeRegistry.h"

namespace engine::render {

void MeshRenderer::AppendDraw(const Camera& camera, DrawList& out) const {
    if (vertices.empty() || indices.size() < 3 || color.a <= 0) return;
    const auto world = WorldTransform::Of(GetObject());
    DrawCommand c;
    c.kind = DrawKind::Mesh;
    c.source = ObjectPath(GetObject());
    c.texture = texture;
    c.color = color;
    c.vertices.reserve(vertices.size());
    for (const auto& v : vertices) {
        const Vector2 w = world.Apply(v.position);
        // A vertex alpha of 0.5 under a renderer alpha of 0.5 gives 0.25.
        const Color tint{v.color.r * color.r, v.color.g * color.g, v.color.b * color.b, v.color.a * color.a};
        c.vertices.push_back({camera.WorldToScreenPoint({w.x, w.y, 0}), v.uv, tint});
    }
    for (int i : indices)
        if (i >= 0 && i < static_cast<int>(vertices.size())) c.indices.push_back(i);
    // Cuts the list to a multiple of three, so 8 indices become 6.
    c.indices.resize(c.indices.size() - c.indices.size() % 3);
    out.push_back(std::move(c));
}

ENGINE_REGISTER_TYPES {
    RegisterComponent<MeshRenderer, Renderer>("Engine.Render.MeshRenderer")
        .Field("texture", &MeshRenderer::texture)
        .Field("color", &MeshRenderer::color);
}

}  // namespace engine::render

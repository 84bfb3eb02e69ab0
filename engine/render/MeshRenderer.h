// Draws a textured triangle mesh whose vertices are in the object's local
// world units (the skeletal runtime fills them every frame).
#pragma once

#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine::render {

struct MeshVertex {
    Vector2 position;  // local world units
    Vector2 uv;
    Color color;
};

class MeshRenderer : public Renderer {
public:
    std::string texture;  // content-relative image file
    Color color;          // multiplies every vertex colour
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;  // three per triangle

    void AppendDraw(const Camera& camera, DrawList& out) const override;
};

}  // namespace engine::render

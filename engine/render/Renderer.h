// Base of the world renderers (sprites, meshes): sorting layer and order, and
// the one call the frame builder makes for each camera that sees the object.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/DrawCommand.h"

namespace engine::render {

class Camera;

class Renderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    void OnEnable() override;
    void OnDisable() override;

    virtual void AppendDraw(const Camera& camera, DrawList& out) const = 0;

    // Enabled renderers on active objects, in the order they were enabled.
    static std::vector<Renderer*> AllRenderers();
};

// "Root/Child/Leaf": how draw commands name their object.
std::string ObjectPath(const SceneObject& object);

}  // namespace engine::render

// Base of the world renderers (sprites, meshes): sorting layer and order, and
// the one call the frame builder makes for each camera that sees the object.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/Material.h"

namespace engine::render {

class Camera;

class Renderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    Material material;

    void OnEnable() override;
    void OnDisable() override;

    virtual void AppendDraw(const Camera& camera, DrawList& out) const = 0;

    // Enabled renderers on active objects, in the order they were enabled.
    static std::vector<Renderer*> AllRenderers();
};

// "Root/Child/Leaf": how draw commands name their object.
std::string ObjectPath(const SceneObject& object);

// The stand-in for a Ring material around a rectangle of `size` screen pixels
// centred at `centre`, added to `out` when the program's float is above 0.
void AppendRing(const Material& material, const std::string& source, Vector2 centre, Vector2 size, DrawList& out);

}  // namespace engine::render

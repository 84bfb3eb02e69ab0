// A sprite mask in the world: draws nothing itself, but marks the rectangle of
// its sprite (at the object's position and scale) as a hole for graphics that
// show only outside masks, such as a tutorial's dark overlay.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawCommand.h"

namespace engine::render {

class Camera;

class SpriteMask : public Component {
public:
    std::string sprite;  // a sprite reference (Sprite.h)

    void OnEnable() override;
    void OnDisable() override;

    // The sprite's size in world units at scale 1 (its pixels over its pixels per unit); 0 without a sprite.
    Vector2 SpriteSize() const;
    // The rectangle the mask covers on the screen through `camera`, in pixels.
    RectF ScreenRect(const Camera& camera) const;

    // Enabled masks on active objects, in the order they were enabled.
    static std::vector<SpriteMask*> AllMasks();
};

// `area` less the union of `holes`, as rectangles that do not overlap: the
// cells of the grid the holes' edges cut, outside every hole.
std::vector<RectF> SubtractRects(const RectF& area, const std::vector<RectF>& holes);

}  // namespace engine::render

// Draws one sprite in the world at its object's position, rotation and scale,
// tinted by `color` (alpha included).
#pragma once

#include <optional>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine::render {

class SpriteRenderer : public Renderer {
public:
    std::string sprite;  // a sprite reference (Sprite.h)
    Color color;
    bool flipX = false;
    bool flipY = false;

    // The resolved sprite; re-resolved when `sprite` changes.
    const Sprite* CurrentSprite() const;
    void SetSprite(const Sprite& value);

    void AppendDraw(const Camera& camera, DrawList& out) const override;

private:
    mutable std::string _resolvedFor;
    mutable std::optional<Sprite> _resolved;
};

}  // namespace engine::render

// A UI image: a sprite stretched over the element's rectangle, or a flat
// rectangle of its colour when it has no sprite.
#pragma once

#include <optional>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// How an image meets the world's sprite masks: drawn whole, or only outside
// them (a dark overlay with holes cut where masks are; the pointer passes
// through the holes). Outside masks, the image is drawn as its flat colour.
enum class MaskInteraction { None = 0, VisibleOutsideMask = 1 };

class Image : public Graphic {
public:
    std::string sprite;  // a sprite reference (engine/render/Sprite.h)
    bool preserveAspect = false;
    MaskInteraction maskInteraction = MaskInteraction::None;

    const render::Sprite* CurrentSprite() const;
    void SetSprite(const render::Sprite& value);
    // Sizes the element to its sprite's pixels.
    void SetNativeSize();

    void AppendDraw(const render::RectF& rect, float alpha, float pixelScale, render::DrawList& out) const override;
    bool IsRaycastLocationValid(Vector2 screen) const override;

private:
    mutable std::string _resolvedFor;
    mutable bool _resolvedOnce = false;
    mutable std::optional<render::Sprite> _resolved;
};

}  // namespace engine::ui

// A UI image: a sprite stretched over the element's rectangle, or a flat
// rectangle of its colour when it has no sprite.
#pragma once

#include <optional>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Image : public Graphic {
public:
    std::string sprite;  // a sprite reference (engine/render/Sprite.h)
    bool preserveAspect = false;

    const render::Sprite* CurrentSprite() const;
    void SetSprite(const render::Sprite& value);
    // Sizes the element to its sprite's pixels.
    void SetNativeSize();

    void AppendDraw(const render::RectF& rect, float alpha, float pixelScale, render::DrawList& out) const override;

private:
    mutable std::string _resolvedFor;
    mutable bool _resolvedOnce = false;
    mutable std::optional<render::Sprite> _resolved;
};

}  // namespace engine::ui

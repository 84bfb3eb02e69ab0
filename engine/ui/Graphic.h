// Base of the drawn UI elements (images, text): a colour whose alpha the
// group faders multiply, and whether pointer hits stop at it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawCommand.h"

namespace engine::ui {

class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;

    // `rect` is the element's rectangle in screen pixels, `alpha` the faders'
    // product, `pixelScale` screen pixels per canvas unit at this element.
    virtual void AppendDraw(const render::RectF& rect, float alpha, float pixelScale, render::DrawList& out) const = 0;
    // The same, seen only through `clip` (a scroll view's viewport): every
    // command drawn is clipped to it. Graphics that can skip what lies
    // outside (long texts) override it.
    virtual void AppendClippedDraw(const render::RectF& rect, float alpha, float pixelScale, const render::RectF& clip,
                                   render::DrawList& out) const;
    // Whether a pointer at `screen`, inside the element's rectangle, hits it;
    // graphics with holes let the pointer through them.
    virtual bool IsRaycastLocationValid(Vector2 /*screen*/) const { return true; }
};

}  // namespace engine::ui

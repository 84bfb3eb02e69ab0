// A UI text label drawn with DejaVu Sans: size in canvas units, colour,
// alignment inside the element's rectangle, and wrapping at its width.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 40;
    render::TextAnchor alignment = render::TextAnchor::UpperLeft;
    bool wrap = true;

    void AppendDraw(const render::RectF& rect, float alpha, float pixelScale, render::DrawList& out) const override;
};

}  // namespace engine::ui

// A UI text label drawn with DejaVu Sans: size in canvas units, colour,
// alignment inside the element's rectangle, and wrapping at its width.
#pragma once

#include <string>
#include <vector>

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
    // Line by line, only the lines that meet `clip`: a long text in a scroll
    // view costs what is in view.
    void AppendClippedDraw(const render::RectF& rect, float alpha, float pixelScale, const render::RectF& clip,
                           render::DrawList& out) const override;
    // The height the text needs at `width`, in canvas units.
    float PreferredHeight(float width) const;

private:
    // The last layout, kept while the text, size and width stay the same.
    struct Layout {
        std::string text;
        int fontSize = -1;
        int width = -1;
        bool wrap = true;
        std::vector<std::string> lines;
    };
    const std::vector<std::string>& LinesAt(Layout& layout, int fontSize, int width) const;
    // One for drawing (pixels) and one for measuring (canvas units), so the
    // two do not undo each other's work every frame.
    mutable Layout _drawLayout;
    mutable Layout _measureLayout;
};

}  // namespace engine::ui

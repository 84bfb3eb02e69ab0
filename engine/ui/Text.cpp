/*
 * Turns a label into text draw commands. AppendDraw emits one command for the whole block, with
 * wrapping and alignment left to its fields, while AppendClippedDraw wraps the text itself and
 * emits a command per visible line. PreferredHeight measures with the same wrapping at the
 * unscaled font size. Both of the latter go through LinesAt, which rewrites a mutable layout even
 * though the methods are const.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/TextMetrics.h"
#include "engine/types/TypeRegistry.h"

namespace engine::ui {

void Text::AppendDraw(const render::RectF& rect, float alpha, float pixelScale, render::DrawList& out) const {
    if (text.empty()) return;
    render::DrawCommand c;
    c.kind = render::DrawKind::Text;
    c.source = render::ObjectPath(GetObject());
    c.rect = rect;
    c.color = color;
    c.color.a *= alpha;
    if (c.color.a <= 0) return;
    c.text = text;
    // Size 40 at a pixel scale of 0.5 becomes 20; the floor of 1 keeps tiny scales from giving a
    // size of 0.
    c.fontSize = std::max(1, static_cast<int>(std::lround(fontSize * pixelScale)));
    c.alignment = alignment;
    c.wrap = wrap;
    out.push_back(std::move(c));
}

const std::vector<std::string>& Text::LinesAt(Layout& layout, int size, int width) const {
    // Wraps again only when an input differs. The returned reference is good until the next call
    // with the same layout, which may replace the lines.
    if (layout.fontSize != size || layout.width != width || layout.wrap != wrap || layout.text != text) {
        layout.text = text;
        layout.fontSize = size;
        layout.width = width;
        layout.wrap = wrap;
        layout.lines = render::TextMetrics::WrapLines(text, size, wrap ? width : 0);
    }
    return layout.lines;
}

void Text::AppendClippedDraw(const render::RectF& rect, float alpha, float pixelScale, const render::RectF& clip,
                             render::DrawList& out) const {
    if (text.empty()) return;
    const float a = color.a * alpha;
    if (a <= 0) return;
    const int size = std::max(1, static_cast<int>(std::lround(fontSize * pixelScale)));
    const auto& lines = LinesAt(_drawLayout, size, static_cast<int>(rect.w));
    const float lineHeight = static_cast<float>(render::TextMetrics::LineHeight(size));
    // Gives 0, 0.5 or 1 for the top, middle or bottom row. Three lines of 20 in a height of 100
    // leave 40, so middle starts 20 down; text taller than the rectangle starts above it.
    const float row = static_cast<float>(static_cast<int>(alignment) / 3) * 0.5f;
    const float top = rect.y + (rect.h - lineHeight * static_cast<float>(lines.size())) * row;
    // Lines above the clip are skipped by arithmetic, not by walking them.
    const auto first = static_cast<std::size_t>(std::max(0.0f, std::floor((clip.y - top) / lineHeight)));
    const std::string source = render::ObjectPath(GetObject());
    // When the text ends above the clip, first is past the last line and nothing is drawn.
    for (std::size_t i = first; i < lines.size(); ++i) {
        const float y = top + lineHeight * static_cast<float>(i);
        // Lines run downwards, so the first one at or below the clip's bottom ends the work. A
        // line only partly in view is still emitted and carries the clip.
        if (y >= clip.y + clip.h) break;
        // Skipping a blank line keeps its space, since y comes from the index.
        if (lines[i].empty()) continue;
        render::DrawCommand c;
        c.kind = render::DrawKind::Text;
        c.source = source;
        c.rect = {rect.x, y, rect.w, lineHeight};
        c.color = color;
        c.color.a = a;
        c.text = lines[i];
        c.fontSize = size;
        // One line in a row of its own: the column of the alignment, at the top.
        c.alignment = static_cast<render::TextAnchor>(static_cast<int>(alignment) % 3);
        c.wrap = false;
        c.clipped = true;
        c.clip = clip;
        out.push_back(std::move(c));
    }
}

float Text::PreferredHeight(float width) const {
    // Unscaled, so the height comes out in canvas units.
    const int size = std::max(1, fontSize);
    const auto& lines = LinesAt(_measureLayout, size, static_cast<int>(width));
    return static_cast<float>(render::TextMetrics::LineHeight(size)) * static_cast<float>(lines.size());
}

ENGINE_REGISTER_TYPES {
    RegisterComponent<Text, Graphic>("Engine.UI.Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap);
}

}  // namespace engine::ui

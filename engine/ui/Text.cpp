#include "engine/ui/Text.h"

#include <cmath>

#include "engine/render/Renderer.h"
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
    c.fontSize = std::max(1, static_cast<int>(std::lround(fontSize * pixelScale)));
    c.alignment = alignment;
    c.wrap = wrap;
    out.push_back(std::move(c));
}

ENGINE_REGISTER_TYPES {
    RegisterComponent<Text, Graphic>("Engine.UI.Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap);
}

}  // namespace engine::ui

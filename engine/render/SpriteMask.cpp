/*
 * Measures mask sprites on the screen and cuts such rectangles out of an area. Enabled masks are
 * found through a shared live list, ScreenRect converts each to pixels for a camera, and
 * SubtractRects returns the uncovered remainder.
 */
#include "engine/render/SpriteMask.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/LiveList.h"
#include "engine/render/Sprite.h"
#include "engine/types/TypeRegistry.h"

namespace engine::render {

void SpriteMask::OnEnable() { LiveList<SpriteMask>::Add(this); }
void SpriteMask::OnDisable() { LiveList<SpriteMask>::Remove(this); }

Vector2 SpriteMask::SpriteSize() const {
    const auto resolved = Sprites::Resolve(sprite);
    // The scale check also prevents a division by zero below.
    if (!resolved || resolved->pixelsPerUnit <= 0) return {};
    return {resolved->region.w / resolved->pixelsPerUnit, resolved->region.h / resolved->pixelsPerUnit};
}

RectF SpriteMask::ScreenRect(const Camera& camera) const {
    const Vector2 size = SpriteSize();
    const Vector3 scale = GetObject().LossyScale();
    const Vector3 centre = GetObject().Position();
    const float ppu = camera.PixelsPerUnit();
    const Vector2 screen = camera.WorldToScreenPoint(centre);
    // The absolute value keeps mirrored objects positive: 2 units at scale -1.5 and 40 pixels per
    // unit give 120 pixels.
    const float w = std::abs(size.x * scale.x) * ppu, h = std::abs(size.y * scale.y) * ppu;
    // The rectangle is centred on the object's position; the sprite's pivot and the object's
    // rotation play no part.
    return {screen.x - w / 2, screen.y - h / 2, w, h};
}

std::vector<SpriteMask*> SpriteMask::AllMasks() {
    auto masks = LiveList<SpriteMask>::Snapshot();
    std::erase_if(masks, [](SpriteMask* m) { return !m->IsActiveAndEnabled(); });
    return masks;
}

std::vector<RectF> SubtractRects(const RectF& area, const std::vector<RectF>& holes) {
    std::vector<float> xs{area.x, area.x + area.w}, ys{area.y, area.y + area.h};
    for (const auto& h : holes) {
        // Clamping collapses edges outside the area onto its border. For an area from 0 to 10 and
        // a hole from 4 to 6, the cuts are 0, 4, 6 and 10.
        xs.push_back(std::clamp(h.x, area.x, area.x + area.w));
        xs.push_back(std::clamp(h.x + h.w, area.x, area.x + area.w));
        ys.push_back(std::clamp(h.y, area.y, area.y + area.h));
        ys.push_back(std::clamp(h.y + h.h, area.y, area.y + area.h));
    }
    auto unique = [](std::vector<float>& v) {
        std::sort(v.begin(), v.end());
        // Dropping equal cuts avoids cells of zero size; an area without width or height leaves no
        // cells at all.
        v.erase(std::unique(v.begin(), v.end()), v.end());
    };
    unique(xs);
    unique(ys);
    std::vector<RectF> out;
    for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
        // Neighbouring cells of one row that are both outside merge into one rectangle.
        RectF run{};
        bool open = false;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            const RectF cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            // Every hole edge is a cut, so a cell lies wholly inside or outside each hole and its
            // midpoint decides for all of it.
            const Vector2 mid{cell.x + cell.w / 2, cell.y + cell.h / 2};
            const bool covered =
                std::any_of(holes.begin(), holes.end(), [&](const RectF& h) { return h.Contains(mid); });
            if (!covered && open) {
                run.w += cell.w;
            } else if (!covered) {
                run = cell;
                open = true;
            } else if (open) {
                out.push_back(run);
                open = false;
            }
        }
        // A run that reaches the right border meets no covered cell to close it. Rows are not
        // merged, so a hole in the middle of the area yields four rectangles.
        if (open) out.push_back(run);
    }
    return out;
}

ENGINE_REGISTER_TYPES {
    RegisterComponent<SpriteMask>("Engine.Render.SpriteMask").Field("sprite", &SpriteMask::sprite);
}

}  // namespace engine::render

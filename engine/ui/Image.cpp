/*
 * Draws images and decides where they take hits. AppendDraw emits flat pieces around the sprite
 * masks, the resolved sprite, or a flat rectangle when no sprite resolves. MaskHoles feeds both
 * the drawing and the hit test, so pointers pass through the same holes that are cut from the
 * picture. Graphic's default clipped drawing is defined here too.
 */
#include "engine/ui/Image.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/types/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

const render::Sprite* Image::CurrentSprite() const {
    // The lookup is cached by sprite name. A failed lookup is cached as well, so a missing sprite
    // is not searched for again until the name changes; _resolvedOnce makes the first call resolve
    // even when the name equals the initial _resolvedFor.
    if (!_resolvedOnce || _resolvedFor != sprite) {
        _resolvedOnce = true;
        _resolvedFor = sprite;
        _resolved = render::Sprites::Resolve(sprite);
    }
    return _resolved ? &*_resolved : nullptr;
}

void Image::SetSprite(const render::Sprite& value) {
    sprite = value.name;
    // Fills the cache with the given sprite, so CurrentSprite returns it without a lookup by name
    // for as long as the name stays the same.
    _resolvedOnce = true;
    _resolvedFor = sprite;
    _resolved = value;
}

void Image::SetNativeSize() {
    const auto* s = CurrentSprite();
    auto* rt = GetObject().GetComponent<RectTransform>();
    if (!s || !rt) return;
    rt->SetSize({static_cast<float>(s->region.w), static_cast<float>(s->region.h)});
}

namespace {

// The screen rectangles of the live sprite masks, as the main camera sees them.
std::vector<render::RectF> MaskHoles() {
    std::vector<render::RectF> holes;
    const auto* camera = render::Camera::Main();
    // Without a main camera there are no holes, and a masked image takes hits over its whole
    // rectangle.
    if (!camera) return holes;
    // Every mask counts, whatever its layer: a mask's object may sit on a layer
    // the camera skips so that its collider stays out of the board's pointer ray.
    for (const auto* mask : render::SpriteMask::AllMasks()) holes.push_back(mask->ScreenRect(*camera));
    return holes;
}

}  // namespace

bool Image::IsRaycastLocationValid(Vector2 screen) const {
    if (maskInteraction != MaskInteraction::VisibleOutsideMask) return true;
    for (const auto& hole : MaskHoles())
        if (hole.Contains(screen)) return false;
    return true;
}

void Image::AppendDraw(const render::RectF& rect, float alpha, float, render::DrawList& out) const {
    render::DrawCommand c;
    c.source = render::ObjectPath(GetObject());
    c.rect = rect;
    c.color = color;
    c.color.a *= alpha;
    if (c.color.a <= 0) return;
    // A masked image is drawn in its colour alone; its sprite and preserveAspect have no effect on
    // this path.
    if (maskInteraction == MaskInteraction::VisibleOutsideMask) {
        c.kind = render::DrawKind::Rect;
        for (const auto& piece : render::SubtractRects(rect, MaskHoles())) {
            c.rect = piece;
            out.push_back(c);
        }
        return;
    }
    if (const auto* s = CurrentSprite()) {
        c.kind = render::DrawKind::Sprite;
        c.texture = s->texture;
        c.region = s->region;
        if (preserveAspect && s->region.w > 0 && s->region.h > 0) {
            const float aspect = static_cast<float>(s->region.w) / s->region.h;
            // Fits the sprite inside the rectangle and centres it. A 200x100 region in a 300x100
            // rectangle has aspect 2 against 3, so the width becomes 200 and x moves right by 50.
            if (rect.w / rect.h > aspect) {
                c.rect.w = rect.h * aspect;
                c.rect.x = rect.x + (rect.w - c.rect.w) / 2;
            } else {
                c.rect.h = rect.w / aspect;
                c.rect.y = rect.y + (rect.h - c.rect.h) / 2;
            }
        }
    } else {
        c.kind = render::DrawKind::Rect;
    }
    out.push_back(std::move(c));
}

void Graphic::AppendClippedDraw(const render::RectF& rect, float alpha, float pixelScale, const render::RectF& clip,
                                render::DrawList& out) const {
    // Remembers where this graphic's commands begin, so those already in the list keep their own
    // clip.
    const std::size_t first = out.size();
    AppendDraw(rect, alpha, pixelScale, out);
    for (std::size_t i = first; i < out.size(); ++i) {
        out[i].clipped = true;
        out[i].clip = clip;
    }
}

ENGINE_REGISTER_TYPES {
    RegisterComponent<Graphic>("Engine.UI.Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget);
    RegisterComponent<Image, Graphic>("Engine.UI.Image")
        .Field("sprite", &Image::sprite)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("maskInteraction", &Image::maskInteraction);
}

}  // namespace engine::ui

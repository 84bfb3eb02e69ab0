/*
 * Turns a sprite component into draw commands for one camera. AppendDraw gets the sprite through
 * CurrentSprite, which caches the lookup of the reference, places and sizes it with WorldTransform
 * and the camera, and adds one command, then a second additive one for a brightening material,
 * then whatever AppendRing adds. SetSprite fills the same cache directly. The cache is mutable so
 * that const drawing code can refill it.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/WorldTransform.h"
#include "engine/types/TypeRegistry.h"

namespace engine::render {

const Sprite* SpriteRenderer::CurrentSprite() const {
    // A reference that fails to resolve is remembered too: it is not looked up again until
    // `sprite` changes.
    if (_resolvedFor != sprite || (!_resolved && !sprite.empty() && _resolvedFor.empty())) {
        _resolvedFor = sprite;
        _resolved = Sprites::Resolve(sprite);
    }
    return _resolved ? &*_resolved : nullptr;
}

void SpriteRenderer::SetSprite(const Sprite& value) {
    sprite = value.name;
    _resolvedFor = sprite;
    _resolved = value;
}

void SpriteRenderer::AppendDraw(const Camera& camera, DrawList& out) const {
    const Sprite* s = CurrentSprite();
    if (!s || color.a <= 0) return;
    const auto world = WorldTransform::Of(GetObject());
    // Region pixels become world units: 64 pixels at 32 per unit are 2 units wide.
    const float w = s->region.w / s->pixelsPerUnit, h = s->region.h / s->pixelsPerUnit;
    // The sprite's centre in world units, from its pivot.
    const Vector2 centre = world.Apply({(0.5f - s->pivot.x) * w, (0.5f - s->pivot.y) * h});
    const Vector2 screen = camera.WorldToScreenPoint({centre.x, centre.y, 0});
    const float ppu = camera.PixelsPerUnit();
    const float sw = w * std::abs(world.scale.x) * ppu, sh = h * std::abs(world.scale.y) * ppu;
    DrawCommand c;
    c.kind = DrawKind::Sprite;
    c.source = ObjectPath(GetObject());
    c.texture = s->texture;
    c.region = s->region;
    c.rect = {screen.x - sw / 2, screen.y - sh / 2, sw, sh};
    c.color = color;
    c.rotation = -world.rotation;
    // Negative scales mirror, as flips do.
    const bool mirrorX = flipX != (world.scale.x < 0), mirrorY = flipY != (world.scale.y < 0);
    c.flipX = mirrorX;
    c.flipY = mirrorY;
    // `c` is moved into the list next, while the glow and the ring still need its values.
    const DrawCommand base = c;
    out.push_back(std::move(c));
    if (material.program == MaterialProgram::Brighten) {
        const float value = std::clamp(material.ProgramValue(), 0.0f, 1.0f);
        if (value > 0) {
            DrawCommand glow = base;
            glow.additive = true;
            glow.color = {value, value, value, color.a};
            out.push_back(std::move(glow));
        }
    }
    AppendRing(material, base.source, {screen.x, screen.y}, {sw, sh}, out);
}

ENGINE_REGISTER_TYPES {
    RegisterComponent<SpriteRenderer, Renderer>("Engine.Render.SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
}

}  // namespace engine::render

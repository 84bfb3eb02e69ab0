/*
 * Scales a cell's highlight child to fit the cell's sprite once at start, and later shows it for a
 * moment through a coroutine. A missing highlight makes both steps do nothing.
 */
#include "match3/board/BackgroundTile.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/types/TypeRegistry.h"

namespace Cobbleton::Core {

namespace {

float SpriteWidth(const engine::SceneObject& object) {
    const auto* renderer = object.GetComponent<engine::render::SpriteRenderer>();
    const auto* sprite = renderer ? renderer->CurrentSprite() : nullptr;
    return sprite && sprite->pixelsPerUnit > 0 ? sprite->region.w / sprite->pixelsPerUnit : 0.0f;
}

}  // namespace

void BackgroundTile::Start() {
    engine::SceneObject* highlight = blinkingBackgroundPrefab.Get();
    if (!highlight) return;
    const float highlightWidth = SpriteWidth(*highlight);
    if (highlightWidth <= 0) return;
    // Both widths leave out object scale, as the child inherits its parent's: a cell 1.0 wide and
    // a highlight 2.0 wide give 0.45.
    const float factor = SpriteWidth(GetObject()) * 0.9f / highlightWidth;
    highlight->GetTransform().localScale = {factor, factor, factor};
}

void BackgroundTile::Blink() { StartCoroutine(BlinkAsync()); }

engine::Coroutine BackgroundTile::BlinkAsync() {
    if (!blinkingBackgroundPrefab) co_return;
    blinkingBackgroundPrefab->SetActive(true);
    co_await engine::WaitForSeconds{BlinkSeconds};
    // Tested again because the highlight may have gone during the wait.
    if (blinkingBackgroundPrefab) blinkingBackgroundPrefab->SetActive(false);
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<BackgroundTile>("Cobbleton.Core.BackgroundTile")
        .Field("blinkingBackgroundPrefab", &BackgroundTile::blinkingBackgroundPrefab);
}

}  // namespace Cobbleton::Core

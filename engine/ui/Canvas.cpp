/*
 * Keeps the list of enabled canvases and works out how large a canvas unit is on screen. Enabling
 * and disabling maintain the live list, which RootCanvases filters and sorts into drawing order.
 * The scale is computed from the current screen size on each call, so nothing needs refreshing
 * after a resize.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/LiveList.h"
#include "engine/render/Screen.h"
#include "engine/types/TypeRegistry.h"

namespace engine::ui {

void Canvas::OnEnable() { render::LiveList<Canvas>::Add(this); }
void Canvas::OnDisable() { render::LiveList<Canvas>::Remove(this); }

bool Canvas::IsRootCanvas() const {
    // A disabled canvas component above does not count, so a nested canvas becomes a root while
    // its parent canvas is switched off.
    for (const SceneObject* o = GetObject().Parent(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->Enabled()) return false;
    return true;
}

float Canvas::ScaleFactor() const {
    auto* scaler = GetObject().GetComponent<CanvasScaler>();
    if (!scaler || !scaler->Enabled()) return 1;
    return scaler->ComputeScaleFactor(render::Screen::Width(), render::Screen::Height());
}

Vector2 Canvas::CanvasSize() const {
    const float scale = ScaleFactor();
    return {render::Screen::Width() / scale, render::Screen::Height() / scale};
}

std::vector<Canvas*> Canvas::RootCanvases() {
    auto canvases = render::LiveList<Canvas>::Snapshot();
    std::erase_if(canvases, [](Canvas* c) { return !c->IsActiveAndEnabled() || !c->IsRootCanvas(); });
    // The sort must be stable: canvases with equal sortingOrder keep their order from the live
    // list.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

float CanvasScaler::ComputeScaleFactor(int screenWidth, int screenHeight) const {
    // A zero or negative factor falls back to 1, because CanvasSize divides by the result.
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // Blending in log space keeps a 2x-wide, 0.5x-tall screen at scale 1 with a half match.
    const float logWidth = std::log2(screenWidth / referenceResolution.x);
    const float logHeight = std::log2(screenHeight / referenceResolution.y);
    // With a 1170x2532 reference and a 2340x2532 screen the logs are 1 and 0: match 0 gives 2,
    // match 1 gives 1 and 0.5 gives about 1.41.
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

ENGINE_REGISTER_TYPES {
    RegisterComponent<Canvas>("Engine.UI.Canvas").Field("sortingOrder", &Canvas::sortingOrder);
    RegisterComponent<CanvasScaler>("Engine.UI.CanvasScaler")
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
}

}  // namespace engine::ui

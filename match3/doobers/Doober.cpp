/*
 * Converts between the coordinates a doober's flight needs and maps stored easing numbers to
 * engine curves. World points and HUD elements both become screen pixels with y up, so one flight
 * can blend from one to the other; SetScreenPosition then turns such a point into canvas units on
 * the doober's rectangle. The vertical flip reads the screen height on each call, so a resize is
 * taken up by the next one.
 */
#include "match3/doobers/Doober.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tween/EaseType.h"
#include "engine/types/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace Cobbleton::Game::Common {

namespace {

engine::EaseType EngineCurve(EasingFunction function) {
    using E = engine::EaseType;
    // Indexed by the number of EasingFunction, so the order here must follow the enum entry by
    // entry: EaseInQuad is 0, EaseOutCubic 4 and Linear 21. A curve inserted in only one of the
    // two places would shift all that follow it.
    static constexpr E curves[] = {
        E::EaseInQuad,  E::EaseOutQuad,  E::EaseInOutQuad,  E::EaseInCubic, E::EaseOutCubic, E::EaseInOutCubic,
        E::EaseInQuart, E::EaseOutQuart, E::EaseInOutQuart, E::EaseInQuint, E::EaseOutQuint, E::EaseInOutQuint,
        E::EaseInSine,  E::EaseOutSine,  E::EaseInOutSine,  E::EaseInExpo,  E::EaseOutExpo,  E::EaseInOutExpo,
        E::EaseInCirc,  E::EaseOutCirc,  E::EaseInOutCirc,  E::Linear,
    };
    const int index = static_cast<int>(function);
    // The number may come from template data and lie outside the enum; -1 or 22 falls back to
    // Linear instead of reading past the table.
    return index >= 0 && index < static_cast<int>(std::size(curves)) ? curves[index] : E::Linear;
}

// Climbs from the object itself to the top of the tree and passes over nested canvases, since the
// caller wants the root's scale factor.
const engine::ui::Canvas* RootCanvasOf(const engine::SceneObject& object) {
    for (const engine::SceneObject* o = &object; o; o = o->Parent())
        if (auto* canvas = o->GetComponent<engine::ui::Canvas>(); canvas && canvas->IsRootCanvas()) return canvas;
    return nullptr;
}

}  // namespace

float Ease(EasingFunction function, float start, float end, float value) {
    // Linear from 100 to 200 at 0.25 gives 125. An end below the start works too, because the
    // difference is then negative.
    return start + (end - start) * static_cast<float>(engine::Ease(EngineCurve(function), value));
}

engine::Vector3 WorldToDooberScreen(engine::Vector3 world) {
    const auto* camera = engine::render::Camera::Main();
    if (!camera) return {};
    const engine::Vector2 pixel = camera->WorldToScreenPoint(world);
    // The camera's pixel y runs downwards: on a screen 1080 high, 200 from the top becomes 880
    // from the bottom.
    return {pixel.x, static_cast<float>(engine::render::Screen::Height()) - pixel.y, 0};
}

engine::Vector3 UiElementScreenPosition(const engine::SceneObject& element) {
    const auto rect = engine::ui::UiTree::ScreenRectOf(element);
    // The rectangle is measured from the top left. With x 100, y 50, w 40, h 20 and a screen
    // height of 1080, the centre is (120, 1020).
    return {rect.x + rect.w / 2, static_cast<float>(engine::render::Screen::Height()) - (rect.y + rect.h / 2), 0};
}

engine::Vector3 Doober::ScreenPosition() const { return UiElementScreenPosition(GetObject()); }

// The doober is anchored at the bottom left of its parent's rectangle, which
// the doober canvas spans; its anchored position is in canvas units.
void Doober::SetScreenPosition(engine::Vector3 position) {
    auto* rect = GetObject().GetComponent<engine::ui::RectTransform>();
    const auto* canvas = RootCanvasOf(GetObject());
    if (!rect || !canvas) return;
    // A scale factor of zero or less is replaced by 1, which keeps the divisions below valid.
    const float scale = canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1;
    const auto parent = GetObject().Parent() ? engine::ui::RectOf(*GetObject().Parent()) : engine::render::RectF{};
    // Set on every call, so anchors and pivot stored in a template cannot shift the result; the
    // centred pivot matches UiElementScreenPosition, which answers a centre.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0.5f, 0.5f};
    // Pixels become canvas units first, then the parent's origin is taken off: (400, 300) at scale
    // 2 under a parent at (10, 20) gives (190, 130).
    rect->anchoredPosition = {position.x / scale - parent.x, position.y / scale - parent.y};
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<Doober>("Cobbleton.Game.Common.Doober")
        .Field("image", &Doober::image)
        .Field("hoverTime", &Doober::hoverTime)
        .Field("travelTime", &Doober::travelTime)
        .Field("hoverXMinimum", &Doober::hoverXMinimum)
        .Field("hoverXMaximum", &Doober::hoverXMaximum)
        .Field("hoverYMinimum", &Doober::hoverYMinimum)
        .Field("hoverYMaximum", &Doober::hoverYMaximum)
        .Field("hoverEasingFunctionX", &Doober::hoverEasingFunctionX)
        .Field("hoverEasingFunctionY", &Doober::hoverEasingFunctionY)
        .Field("travelEasingFunctionX", &Doober::travelEasingFunctionX)
        .Field("travelEasingFunctionY", &Doober::travelEasingFunctionY)
        .Field("fromUI", &Doober::fromUI)
        .Field("toUI", &Doober::toUI);
}

}  // namespace Cobbleton::Game::Common

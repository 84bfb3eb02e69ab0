/*
 * Works out rectangles on demand by climbing the parent chain to a root canvas or the top of the
 * hierarchy, then placing each rect transform on the way back down. Nothing is cached, so a
 * changed field shows in the next call, and a call costs more the deeper the object lies.
 */
#include "engine/ui/RectTransform.h"

#include "engine/render/Screen.h"
#include "engine/types/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

namespace {

render::RectF Place(const RectTransform& rt, render::RectF parent) {
    const float ax0 = parent.x + rt.anchorMin.x * parent.w, ay0 = parent.y + rt.anchorMin.y * parent.h;
    const float ax1 = parent.x + rt.anchorMax.x * parent.w, ay1 = parent.y + rt.anchorMax.y * parent.h;
    // Anchors that coincide make sizeDelta the full size; anchors at 0 and 1 in an 800 wide parent
    // with sizeDelta -20 give 780.
    const float w = (ax1 - ax0) + rt.sizeDelta.x, h = (ay1 - ay0) + rt.sizeDelta.y;
    const float px = ax0 + (ax1 - ax0) * rt.pivot.x + rt.anchoredPosition.x;
    const float py = ay0 + (ay1 - ay0) * rt.pivot.y + rt.anchoredPosition.y;
    return {px - w * rt.pivot.x, py - h * rt.pivot.y, w, h};
}

}  // namespace

render::RectF RectOf(const SceneObject& object) {
    // Tested before the rect transform, so a root canvas ignores its own anchors and sizeDelta.
    if (auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
        const Vector2 size = canvas->CanvasSize();
        return {0, 0, size.x, size.y};
    }
    const render::RectF parent = object.Parent() ? RectOf(*object.Parent())
                                                 : render::RectF{0, 0, static_cast<float>(render::Screen::Width()),
                                                                 static_cast<float>(render::Screen::Height())};
    if (auto* rt = object.GetComponent<RectTransform>()) return Place(*rt, parent);
    return parent;
}

render::RectF RectTransform::RectInParent() const { return RectOf(GetObject()); }

Vector2 RectTransform::Size() const {
    const auto r = RectInParent();
    return {r.w, r.h};
}

void RectTransform::SetSize(Vector2 size) {
    const Vector2 now = Size();
    // Changing sizeDelta by the difference leaves the anchored span alone: span 700 and sizeDelta
    // 100 make 800, and asking for 500 gives sizeDelta -200.
    sizeDelta = {sizeDelta.x + size.x - now.x, sizeDelta.y + size.y - now.y};
}

ENGINE_REGISTER_TYPES {
    RegisterComponent<RectTransform>("Engine.UI.RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::anchoredPosition);
}

}  // namespace engine::ui

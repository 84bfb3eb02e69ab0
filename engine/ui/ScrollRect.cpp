/*
 * Scrolls by changing the content's anchored position in canvas units. A press starts a drag,
 * Update turns pointer movement into units for ScrollBy, and Clamp keeps the result within limits
 * measured from a resting position it records on its first run.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/types/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

namespace engine::ui {

namespace {

// Screen pixels per canvas unit at the viewport.
float PixelsPerUnit(const SceneObject& viewport) {
    // The ratio takes in both canvas scale and object scales: 300 units shown over 450 pixels give
    // 1.5. An empty rectangle falls back to 1, which keeps the caller's division valid.
    const float units = RectOf(viewport).h;
    const float pixels = UiTree::ScreenRectOf(viewport).h;
    return units > 0 && pixels > 0 ? pixels / units : 1.0f;
}

}  // namespace

Vector2 ScrollRect::Range() const {
    if (!content) return {};
    const auto view = RectOf(GetObject());
    const Vector2 size = content->Size();
    // Content 1000 tall in a view of 400 can move 600; content that fits gives 0 and stays put.
    return {std::max(0.0f, size.x - view.w), std::max(0.0f, size.y - view.h)};
}

void ScrollRect::Clamp() {
    if (!content) return;
    // Recorded once, so it has to happen before the content is first moved; ScrollBy and
    // SetVerticalNormalizedPosition call Clamp first for that reason.
    if (!_hasRest) {
        _rest = content->anchoredPosition;
        _hasRest = true;
    }
    const Vector2 range = Range();
    auto& p = content->anchoredPosition;
    // Content moves up from rest to show what lies below, and left to show what lies to the right,
    // hence the opposite signs.
    p.y = std::clamp(p.y, _rest.y, _rest.y + range.y);
    p.x = std::clamp(p.x, _rest.x - range.x, _rest.x);
}

void ScrollRect::ScrollBy(Vector2 delta) {
    if (!content) return;
    Clamp();
    if (vertical) content->anchoredPosition.y += delta.y;
    if (horizontal) content->anchoredPosition.x -= delta.x;
    Clamp();
}

float ScrollRect::VerticalNormalizedPosition() const {
    if (!content) return 1;
    const float range = Range().y;
    if (range <= 0) return 1;
    // Before a resting position is recorded the offset counts as 0, which reads as the top.
    const float offset = content->anchoredPosition.y - (_hasRest ? _rest.y : content->anchoredPosition.y);
    return 1.0f - std::clamp(offset / range, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
    if (!content) return;
    Clamp();
    // Position 0.25 with a range of 600 puts the content 450 above its rest.
    content->anchoredPosition.y = _rest.y + (1.0f - std::clamp(position, 0.0f, 1.0f)) * Range().y;
}

void ScrollRect::OnPointerDown(const PointerEventData& data) {
    _dragging = true;
    _lastPointer = data.position;
}

void ScrollRect::OnPointerUp(const PointerEventData&) { _dragging = false; }

void ScrollRect::Update() {
    if (!_dragging) return;
    // Polling the button ends the drag even when no OnPointerUp arrives.
    if (!input::Input::GetMouseButton(0)) {
        _dragging = false;
        return;
    }
    const Vector2 pointer = input::Input::MousePosition();
    const float scale = PixelsPerUnit(GetObject());
    // Screen y grows downwards: dragging up shows what lies below.
    ScrollBy({(_lastPointer.x - pointer.x) / scale, (_lastPointer.y - pointer.y) / scale});
    // Each frame then scrolls only by the movement since the last one.
    _lastPointer = pointer;
}

void ContentSizeFitter::ApplyLayout() {
    auto* rect = GetObject().GetComponent<RectTransform>();
    const auto* text = GetObject().GetComponent<Text>();
    if (!rect || !text) return;
    const float width = RectOf(GetObject()).w;
    // The current width is passed back unchanged, so only the height follows the text.
    rect->SetSize({rect->Size().x, text->PreferredHeight(width)});
}

ENGINE_REGISTER_TYPES {
    RegisterComponent<ScrollRect>("Engine.UI.ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("vertical", &ScrollRect::vertical)
        .Field("horizontal", &ScrollRect::horizontal);
    RegisterComponent<ContentSizeFitter>("Engine.UI.ContentSizeFitter");
}

}  // namespace engine::ui

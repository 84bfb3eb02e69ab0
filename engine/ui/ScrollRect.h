// A scroll view: its own rectangle is the viewport, which clips everything
// below it, and its `content` child slides inside it when the pointer drags
// (vertically, horizontally or both). The content's top-left stays within
// the viewport's: it cannot be dragged past either end.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

class RectTransform;

class ScrollRect : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    Ref<RectTransform> content;
    bool vertical = true;
    bool horizontal = false;

    void Update() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    // 1 at the top, 0 at the bottom (the last line in view), as scroll views count.
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);
    // Moves the content by `delta` canvas units (y up: positive shows what lies below).
    void ScrollBy(Vector2 delta);

private:
    // How far the content may move from its resting place, per axis.
    Vector2 Range() const;
    void Clamp();

    bool _dragging = false;
    Vector2 _lastPointer;
    bool _hasRest = false;
    Vector2 _rest;  // the content's anchored position before any scroll
};

// Sizes its object's rectangle to the height its text needs at the
// rectangle's width (a scroll view's content grows with its text).
class ContentSizeFitter : public Component {
public:
    void ApplyLayout();
};

}  // namespace engine::ui

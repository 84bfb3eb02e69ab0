// What a component implements to receive the pointer. A press goes to the
// nearest handler at or above the topmost element hit; the click follows
// when the pointer is released over the same handler.
#pragma once

#include "engine/core/Math.h"

namespace engine::ui {

struct PointerEventData {
    Vector2 position;  // screen pixels, top left origin
    int button = 0;    // 0 primary
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

}  // namespace engine::ui

// The rectangle of a UI element inside its parent's rectangle: anchors (0..1
// of the parent, from the bottom left), a pivot (0..1 of its own rectangle),
// the size beyond the anchored span and the pivot's offset from the anchors.
// Canvas units are y up; the object's local scale scales about the pivot.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawCommand.h"

namespace engine::ui {

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    Vector2 anchoredPosition;

    // The rectangle in its parent's space (x, y of the bottom-left corner), unscaled.
    render::RectF RectInParent() const;
    // Width and height of the rectangle.
    Vector2 Size() const;
    // Sets sizeDelta so that the rectangle has this size.
    void SetSize(Vector2 size);
};

// The rectangle an object's children are laid out in: its RectTransform's
// rectangle, the whole canvas for a canvas root, else the parent's rectangle.
render::RectF RectOf(const SceneObject& object);

}  // namespace engine::ui

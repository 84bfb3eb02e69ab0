// Layout groups place their active children (those with a rect transform) in
// a row, a column or a grid inside their own rectangle, before each frame is
// drawn and hit. Children keep their own sizes unless the group controls them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawCommand.h"

namespace engine::ui {

class RectTransform;

class LayoutGroup : public Component {
public:
    int paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    render::TextAnchor childAlignment = render::TextAnchor::UpperLeft;

    virtual void ApplyLayout() = 0;

protected:
    // Puts a child's top-left corner at (left, top) below the group's top-left, with the given size.
    static void PlaceChild(RectTransform& child, float left, float top, Vector2 size);
    // 0, 0.5 or 1 for the alignment's column and row.
    float AlignX() const;
    float AlignY() const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

protected:
    void Arrange(bool horizontal);
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void ApplyLayout() override { Arrange(true); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void ApplyLayout() override { Arrange(false); }
};

class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    int constraintCount = 0;  // columns; 0 fits as many as the width allows

    void ApplyLayout() override;
};

}  // namespace engine::ui

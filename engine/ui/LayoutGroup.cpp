/*
 * Lays out the children of row, column and grid groups by overwriting their anchors, sizes and
 * positions. Arrange and the grid's ApplyLayout both read the group's own rectangle through
 * RectOf, take off the padding and work out a left and top for each child, measured downwards from
 * the group's top-left corner. PlaceChild turns those offsets into y-up anchored positions. No
 * result is kept between runs, and the group's own rectangle has to be settled before its children
 * are placed.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/types/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// Keeps child order, which becomes the order of slots. An inactive child, or one without a rect
// transform, takes no slot and leaves no gap.
std::vector<RectTransform*> LaidOutChildren(const SceneObject& object) {
    std::vector<RectTransform*> out;
    for (auto* child : object.Children())
        if (child->ActiveSelf())
            if (auto* rt = child->GetComponent<RectTransform>()) out.push_back(rt);
    return out;
}

}  // namespace

void LayoutGroup::PlaceChild(RectTransform& child, float left, float top, Vector2 size) {
    // With both anchors on the parent's top-left corner the anchored span is zero, so sizeDelta is
    // the child's whole size.
    child.anchorMin = {0, 1};
    child.anchorMax = {0, 1};
    child.sizeDelta = size;
    // The position is that of the pivot, so the pivot's share of the size is added back. Left 10,
    // top 20, size 100 x 40 and a centred pivot give (60, -40).
    child.anchoredPosition = {left + size.x * child.pivot.x, -top - size.y * (1 - child.pivot.y)};
}

// The alignment's number is read as a cell of a 3 x 3 table, row by row: 5 is column 2, row 1, so
// AlignX gives 1 and AlignY 0.5.
float LayoutGroup::AlignX() const { return (static_cast<int>(childAlignment) % 3) * 0.5f; }
float LayoutGroup::AlignY() const { return (static_cast<int>(childAlignment) / 3) * 0.5f; }

void HorizontalOrVerticalLayoutGroup::Arrange(bool horizontal) {
    auto children = LaidOutChildren(GetObject());
    if (children.empty()) return;
    const auto own = RectOf(GetObject());
    const float innerW = own.w - paddingLeft - paddingRight, innerH = own.h - paddingTop - paddingBottom;
    const float n = static_cast<float>(children.size());
    const bool controlMain = horizontal ? childControlWidth : childControlHeight;
    const bool expandMain = horizontal ? childForceExpandWidth : childForceExpandHeight;
    const bool controlCross = horizontal ? childControlHeight : childControlWidth;
    const float innerMain = horizontal ? innerW : innerH, innerCross = horizontal ? innerH : innerW;
    // An equal share of the length once the gaps are taken out: 320 units, spacing 10 and 3
    // children give (320 - 20) / 3 = 100.
    const float shared = (innerMain - spacing * (n - 1)) / n;

    // Sizes are gathered in a first pass because the starting cursor depends on their total.
    std::vector<Vector2> sizes;
    float total = 0;
    for (auto* child : children) {
        Vector2 size = child->sizeDelta;
        // These refer into the local copy, so writing to them changes the size that is pushed
        // below, not the child.
        float& main = horizontal ? size.x : size.y;
        float& cross = horizontal ? size.y : size.x;
        // Along the main axis a child is resized only when control and expand are both set; across
        // it, control alone is enough.
        if (controlMain && expandMain) main = shared;
        if (controlCross) cross = innerCross;
        sizes.push_back(size);
        total += main;
    }
    total += spacing * (n - 1);
    // The leftover length is put before the first child according to the alignment: 320 inside,
    // 220 used and centred starts at 50. Children that overflow make the leftover negative, so
    // centred ones stick out at both ends.
    float cursor = (innerMain - total) * (horizontal ? AlignX() : AlignY());
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Vector2 size = sizes[i];
        const float main = horizontal ? size.x : size.y, cross = horizontal ? size.y : size.x;
        const float crossOffset = (innerCross - cross) * (horizontal ? AlignY() : AlignX());
        if (horizontal)
            PlaceChild(*children[i], paddingLeft + cursor, paddingTop + crossOffset, size);
        else
            PlaceChild(*children[i], paddingLeft + crossOffset, paddingTop + cursor, size);
        cursor += main + spacing;
    }
}

void GridLayoutGroup::ApplyLayout() {
    auto children = LaidOutChildren(GetObject());
    if (children.empty()) return;
    const auto own = RectOf(GetObject());
    const float innerW = own.w - paddingLeft - paddingRight, innerH = own.h - paddingTop - paddingBottom;
    int columns = constraintCount;
    if (columns <= 0)
        columns = std::max(1, static_cast<int>(std::floor((innerW + spacing.x) / (cellSize.x + spacing.x))));
    const int count = static_cast<int>(children.size());
    // With fewer children than columns the block shrinks to the columns in use, so alignment
    // centres what is really there.
    const int usedColumns = std::min(columns, count);
    // Division rounded up: 7 children in 3 columns give 9 / 3 = 3 rows.
    const int rows = (count + columns - 1) / columns;
    const float blockW = usedColumns * cellSize.x + (usedColumns - 1) * spacing.x;
    const float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
    const float startX = paddingLeft + (innerW - blockW) * AlignX();
    const float startY = paddingTop + (innerH - blockH) * AlignY();
    for (int i = 0; i < count; ++i) {
        // Fills each row from the left before going down: with 3 columns, child 4 lands in column
        // 1, row 1. A short last row starts at the block's left edge.
        const int column = i % columns, row = i / columns;
        PlaceChild(*children[i], startX + column * (cellSize.x + spacing.x), startY + row * (cellSize.y + spacing.y),
                   cellSize);
    }
}

ENGINE_REGISTER_TYPES {
    RegisterComponent<LayoutGroup>("Engine.UI.LayoutGroup")
        .Field("paddingLeft", &LayoutGroup::paddingLeft)
        .Field("paddingRight", &LayoutGroup::paddingRight)
        .Field("paddingTop", &LayoutGroup::paddingTop)
        .Field("paddingBottom", &LayoutGroup::paddingBottom)
        .Field("childAlignment", &LayoutGroup::childAlignment);
    RegisterComponent<HorizontalOrVerticalLayoutGroup, LayoutGroup>("Engine.UI.HorizontalOrVerticalLayoutGroup")
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
    RegisterComponent<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup>("Engine.UI.HorizontalLayoutGroup");
    RegisterComponent<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup>("Engine.UI.VerticalLayoutGroup");
    RegisterComponent<GridLayoutGroup, LayoutGroup>("Engine.UI.GridLayoutGroup")
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

}  // namespace engine::ui

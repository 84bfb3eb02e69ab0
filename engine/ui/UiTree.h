// Walks the root canvases in drawing order and places every active element
// on the screen: its rectangle in pixels (scales of the element and its
// parents applied about their pivots), the faders' combined state, and the
// graphic it draws, if any. Drawing and pointer hits both read this walk, so
// what is hit is what is seen.
#pragma once

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/DrawCommand.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

class Canvas;
class Graphic;

struct UiElement {
    SceneObject* object = nullptr;
    Graphic* graphic = nullptr;  // null for elements that draw nothing
    render::RectF screenRect;    // pixels, top left origin
    float pixelScale = 1;        // pixels per canvas unit here
    GroupState group;
    // Set below a scroll view: only what lies inside `clip` (pixels) is seen or hit.
    bool clipped = false;
    render::RectF clip;
};

class UiTree {
public:
    // Runs the layout groups, then lists the elements of every root canvas, back to front.
    static std::vector<UiElement> Collect();
    static void CollectCanvas(Canvas& canvas, std::vector<UiElement>& out);
    // The screen rectangle of one element (no layout pass).
    static render::RectF ScreenRectOf(const SceneObject& object);
};

}  // namespace engine::ui

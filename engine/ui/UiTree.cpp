/*
 * Flattens canvases into a list of elements with screen rectangles, parents before their children.
 * CollectCanvas runs the layout pass first, because it writes the rect transforms that Walker then
 * reads. On the way down Walker carries an unscaled rectangle in canvas units and a separate map
 * that gathers the local scales; ToScreen joins the two and flips y. ScreenRectOf follows the same
 * path for a single object, without running layout.
 */
#include "engine/ui/UiTree.h"

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {

namespace {

// Canvas space (y up) from an element's own space: offset + scale * p.
struct Affine {
    Vector2 offset;
    Vector2 scale{1, 1};
    Vector2 Apply(Vector2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
};

Affine Descend(const Affine& parent, const SceneObject& object, const render::RectF& rect) {
    const auto& s = object.GetTransform().localScale;
    const auto* rt = object.GetComponent<RectTransform>();
    // An object without a rect transform scales about the centre of the rectangle it inherits.
    const Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
    const Vector2 p{rect.x + rect.w * pivot.x, rect.y + rect.h * pivot.y};
    // q -> p + s (q - p), then the parent's map.
    Affine own{{p.x - s.x * p.x, p.y - s.y * p.y}, {s.x, s.y}};
    // The pivot stays fixed under the object's own scale: pivot 100 and scale 2 give offset -100,
    // so 100 maps to 100 and 110 to 120. The parent's map is applied after that, and scales
    // multiply down the tree.
    return {parent.Apply(own.offset), {parent.scale.x * own.scale.x, parent.scale.y * own.scale.y}};
}

struct Walker {
    float canvasScale;
    float screenHeight;
    std::vector<UiElement>& out;

    render::RectF ToScreen(const Affine& a, const render::RectF& r) const {
        const Vector2 lo = a.Apply({r.x, r.y}), hi = a.Apply({r.x + r.w, r.y + r.h});
        // A negative scale swaps the corners, so they are sorted to keep width and height from
        // going negative.
        const float x0 = std::min(lo.x, hi.x), x1 = std::max(lo.x, hi.x);
        const float y0 = std::min(lo.y, hi.y), y1 = std::max(lo.y, hi.y);
        // The upper edge in canvas space becomes the screen y: on a 600 pixel screen at scale 1, a
        // rectangle from 100 to 150 gets y 450 and height 50.
        return {x0 * canvasScale, screenHeight - y1 * canvasScale, (x1 - x0) * canvasScale, (y1 - y0) * canvasScale};
    }

    static render::RectF Intersect(const render::RectF& a, const render::RectF& b) {
        const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
        // Rectangles that do not meet give a size of zero, not a negative one.
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }

    void Visit(SceneObject& object, const Affine& parentMap, const render::RectF& parentRect, bool root,
               const render::RectF* clip = nullptr) {
        // Leaves out the whole subtree, as the children are reached only from here.
        if (!object.ActiveSelf()) return;
        render::RectF rect = parentRect;
        if (root) {
            // The root takes the canvas rectangle and keeps the map it was given, so its own local
            // scale is not applied.
            rect = RectOf(object);
        } else if (auto* rt = object.GetComponent<RectTransform>()) {
            // Same placement as RectOf, from the rectangle already known.
            const float ax0 = parentRect.x + rt->anchorMin.x * parentRect.w;
            const float ay0 = parentRect.y + rt->anchorMin.y * parentRect.h;
            const float ax1 = parentRect.x + rt->anchorMax.x * parentRect.w;
            const float ay1 = parentRect.y + rt->anchorMax.y * parentRect.h;
            const float w = ax1 - ax0 + rt->sizeDelta.x, h = ay1 - ay0 + rt->sizeDelta.y;
            const float px = ax0 + (ax1 - ax0) * rt->pivot.x + rt->anchoredPosition.x;
            const float py = ay0 + (ay1 - ay0) * rt->pivot.y + rt->anchoredPosition.y;
            // Has to stay in step with Place in RectTransform.cpp, or ScreenRectOf, which uses
            // RectOf, would disagree with the collected elements. Working from the parent's
            // rectangle avoids climbing the ancestors again for each element.
            rect = {px - w * rt->pivot.x, py - h * rt->pivot.y, w, h};
        }
        const Affine map = root ? parentMap : Descend(parentMap, object, rect);
        UiElement element;
        element.object = &object;
        element.screenRect = ToScreen(map, rect);
        element.pixelScale = canvasScale * std::abs(map.scale.y);
        element.group = GroupStateOf(object);
        // An element carries one graphic at most: the first enabled one.
        for (auto* graphic : object.GetComponents<Graphic>()) {
            if (!graphic->Enabled()) continue;
            element.graphic = graphic;
            break;
        }
        // This is the clip from above; an object's own viewport limits its descendants, not
        // itself.
        if (clip) {
            element.clipped = true;
            element.clip = *clip;
        }
        out.push_back(element);
        // A scroll view's viewport clips everything below it.
        render::RectF inner;
        // Points either at the inherited clip or at inner, which lives in this call and so
        // outlasts the visits to the children. Nested scroll views narrow the clip by
        // intersection.
        const render::RectF* childClip = clip;
        if (auto* scroll = object.GetComponent<ScrollRect>(); scroll && scroll->Enabled()) {
            inner = clip ? Intersect(*clip, element.screenRect) : element.screenRect;
            childClip = &inner;
        }
        for (auto* child : object.Children()) Visit(*child, map, rect, false, childClip);
    }
};

// Goes from parents to children, since a group sizes its children and their own groups then read
// the result. A fitter on a child runs after the parent's group has placed it, so that group reads
// the new height on its next run.
void RunLayout(SceneObject& object) {
    if (!object.ActiveSelf()) return;
    for (auto* group : object.GetComponents<LayoutGroup>())
        if (group->Enabled()) group->ApplyLayout();
    for (auto* fitter : object.GetComponents<ContentSizeFitter>())
        if (fitter->Enabled()) fitter->ApplyLayout();
    for (auto* child : object.Children()) RunLayout(*child);
}

}  // namespace

void UiTree::CollectCanvas(Canvas& canvas, std::vector<UiElement>& out) {
    RunLayout(canvas.GetObject());
    Walker walker{canvas.ScaleFactor(), static_cast<float>(render::Screen::Height()), out};
    walker.Visit(canvas.GetObject(), Affine{}, {}, true);
}

std::vector<UiElement> UiTree::Collect() {
    std::vector<UiElement> out;
    for (auto* canvas : Canvas::RootCanvases()) CollectCanvas(*canvas, out);
    return out;
}

render::RectF UiTree::ScreenRectOf(const SceneObject& object) {
    // Find the root canvas, then walk down to the object through the same placement.
    std::vector<const SceneObject*> chain;
    const SceneObject* root = nullptr;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        chain.push_back(o);
        if (auto* c = o->GetComponent<Canvas>(); c && c->Enabled() && c->IsRootCanvas()) {
            root = o;
            break;
        }
    }
    // Without an enabled root canvas above the object the result is empty; PixelsPerUnit in
    // ScrollRect.cpp relies on that zero height for its fallback.
    if (!root) return {};
    // Walker needs a list to refer to, but only ToScreen is used here, so it stays empty.
    std::vector<UiElement> out;
    const float scale = root->GetComponent<Canvas>()->ScaleFactor();
    Walker walker{scale, static_cast<float>(render::Screen::Height()), out};
    Affine map;
    render::RectF rect = RectOf(*root);
    // The chain runs from the object up to the root, so it is read backwards, starting just below
    // the root. For the root itself the loop does nothing and its canvas rectangle is used.
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) {
        rect = RectOf(**it);
        map = Descend(map, **it, rect);
    }
    return walker.ToScreen(map, rect);
}

}  // namespace engine::ui

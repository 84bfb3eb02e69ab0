/*
 * Turns the live cameras, renderers and UI into one back-to-front list. The renderers are sorted
 * once and walked again for each camera, so an object seen by two cameras is appended twice, once
 * through each. The UI comes after the cameras and so covers the world.
 */
#include "engine/render/FrameBuilder.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTree.h"

namespace engine::render {

namespace {

void DrawWorld(const Camera& camera, const std::vector<Renderer*>& renderers, DrawList& out) {
    for (auto* r : renderers)
        if (camera.Sees(r->GetObject().Layer())) r->AppendDraw(camera, out);
}

}  // namespace

DrawList FrameBuilder::Build() {
    DrawList out;
    auto cameras = Camera::AllCameras();
    std::erase_if(cameras, [](Camera* c) { return c->renderType != CameraRenderType::Base; });
    // The sort is stable, here and for the renderers below, so ties keep the order of the incoming
    // list and do not swap between frames.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

    // There is a single clear, so later base cameras draw over earlier ones. With no base camera
    // the screen is cleared to black and the UI is still drawn.
    DrawCommand clear;
    clear.kind = DrawKind::Clear;
    clear.color = cameras.empty() ? Color{0, 0, 0, 1} : cameras.front()->backgroundColor;
    out.push_back(clear);

    auto renderers = Renderer::AllRenderers();
    std::stable_sort(renderers.begin(), renderers.end(), [](Renderer* a, Renderer* b) {
        const int la = SortingLayers::IndexOf(a->sortingLayerName), lb = SortingLayers::IndexOf(b->sortingLayerName);
        return la != lb ? la < lb : a->sortingOrder < b->sortingOrder;
    });
    for (auto* base : cameras) {
        DrawWorld(*base, renderers, out);
        // A stack entry that is null, inactive or not an overlay is skipped.
        for (const auto& overlay : base->stack)
            if (overlay && overlay->IsActiveAndEnabled() && overlay->renderType == CameraRenderType::Overlay)
                DrawWorld(*overlay, renderers, out);
    }

    for (const auto& element : ui::UiTree::Collect()) {
        if (!element.graphic) continue;
        if (element.clipped)
            element.graphic->AppendClippedDraw(element.screenRect, element.group.alpha, element.pixelScale,
                                               element.clip, out);
        else
            element.graphic->AppendDraw(element.screenRect, element.group.alpha, element.pixelScale, out);
    }
    return out;
}

}  // namespace engine::render

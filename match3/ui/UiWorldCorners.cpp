/*
 * Projects a UI element's screen rectangle through the main camera to world space, giving its
 * corners or its centre.
 */
#include "match3/ui/UiWorldCorners.h"

#include "engine/render/Camera.h"
#include "engine/ui/UiTree.h"

namespace Cobbleton::Game::UI {

std::array<engine::Vector3, 4> UiWorldCorners(const engine::SceneObject& element) {
    const auto* camera = engine::render::Camera::Main();
    // Without a main camera the corners are default vectors, and UiWorldPosition averages those.
    if (!camera) return {};
    const auto r = engine::ui::UiTree::ScreenRectOf(element);
    // Screen rows grow downwards, so the bottom of the rectangle is y + h.
    return {camera->ScreenToWorldPoint({r.x, r.y + r.h}), camera->ScreenToWorldPoint({r.x, r.y}),
            camera->ScreenToWorldPoint({r.x + r.w, r.y}), camera->ScreenToWorldPoint({r.x + r.w, r.y + r.h})};
}

engine::Vector3 UiWorldPosition(const engine::SceneObject& element) {
    const auto corners = UiWorldCorners(element);
    // Corners 0 and 2 are bottom left and top right, so their average is the centre, set at z = 0.
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f, 0};
}

}  // namespace Cobbleton::Game::UI

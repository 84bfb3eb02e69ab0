/*
 * Converts between world units and screen pixels and finds the live cameras. Both conversions
 * share PixelsPerUnit and the object's position, and must stay inverses of each other in x and y.
 * Enabling and disabling keep the LiveList current; AllCameras copies and filters it, and Main
 * searches the result.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/render/LiveList.h"
#include "engine/render/Screen.h"
#include "engine/types/TypeRegistry.h"

namespace engine::render {

void Camera::OnEnable() { LiveList<Camera>::Add(this); }
void Camera::OnDisable() { LiveList<Camera>::Remove(this); }

float Camera::PixelsPerUnit() const {
    // A size of zero would divide by zero and a negative one would mirror the picture, so a tiny
    // positive size replaces both.
    const float size = orthographicSize > 0 ? orthographicSize : 1e-6f;
    return static_cast<float>(Screen::Height()) / (2.0f * size);
}

// At height 2532 and size 5 a unit is 253.2 pixels, so with the camera at the origin world y 1
// lands at 1266 - 253.2 = 1012.8.
Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 eye = GetObject().Position();
    const float ppu = PixelsPerUnit();
    return {(world.x - eye.x) * ppu + Screen::Width() * 0.5f, Screen::Height() * 0.5f - (world.y - eye.y) * ppu};
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
    const Vector3 eye = GetObject().Position();
    const float ppu = PixelsPerUnit();
    return {(screen.x - Screen::Width() * 0.5f) / ppu + eye.x, (Screen::Height() * 0.5f - screen.y) / ppu + eye.y, 0};
}

std::vector<Camera*> Camera::AllCameras() {
    auto cameras = LiveList<Camera>::Snapshot();
    std::erase_if(cameras, [](Camera* c) { return !c->IsActiveAndEnabled(); });
    return cameras;
}

Camera* Camera::Main() {
    Camera* best = nullptr;
    // The strict comparison keeps the earliest enabled camera when depths are equal.
    for (auto* c : AllCameras())
        if (c->renderType == CameraRenderType::Base && (!best || c->depth < best->depth)) best = c;
    return best;
}

ENGINE_REGISTER_TYPES {
    RegisterComponent<Camera>("Engine.Render.Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("renderType", &Camera::renderType)
        .Field("stack", &Camera::stack)
        .Field("cullingMask", &Camera::cullingMask);
}

}  // namespace engine::render

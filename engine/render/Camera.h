// An orthographic camera. A base camera clears and draws the world renderers
// its culling mask lets through, then the overlay cameras of its stack draw
// on top without clearing. World units are y up; screen pixels have their
// origin at the top left, y down. The orthographic size is half the screen
// height in world units.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::render {

enum class CameraRenderType { Base = 0, Overlay = 1 };

class Camera : public Component {
public:
    float orthographicSize = 5;
    float depth = 0;  // base cameras draw in rising depth
    Color backgroundColor{0, 0, 0, 1};
    CameraRenderType renderType = CameraRenderType::Base;
    std::vector<Ref<Camera>> stack;  // overlay cameras drawn after this base camera
    int cullingMask = -1;            // bit per object layer

    void OnEnable() override;
    void OnDisable() override;

    Vector2 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector2 screen) const;
    // Screen pixels per world unit.
    float PixelsPerUnit() const;
    bool Sees(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1 << layer)) != 0; }

    // Enabled cameras on active objects, in the order they were enabled.
    static std::vector<Camera*> AllCameras();
    // The enabled base camera of lowest depth, or null.
    static Camera* Main();
};

}  // namespace engine::render

// A screen-space overlay canvas: the root of a UI tree drawn over the cameras'
// picture, in rising sorting order. Its scaler turns canvas units into pixels:
// constant pixel size, or scale with the screen against a reference
// resolution, matching width (0) or height (1) or between.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class Canvas : public Component {
public:
    int sortingOrder = 0;

    void OnEnable() override;
    void OnDisable() override;

    // True when no canvas sits above this one; nested canvases draw with their root.
    bool IsRootCanvas() const;
    // Pixels per canvas unit, from the scaler on the same object (1 without one).
    float ScaleFactor() const;
    // The canvas rectangle in canvas units: the screen divided by the scale factor.
    Vector2 CanvasSize() const;

    // Enabled root canvases in drawing order (sorting order, then enable order).
    static std::vector<Canvas*> RootCanvases();
};

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1170, 2532};
    float matchWidthOrHeight = 0;  // 0 width, 1 height
    float scaleFactor = 1;         // constant pixel size

    float ComputeScaleFactor(int screenWidth, int screenHeight) const;
};

}  // namespace engine::ui

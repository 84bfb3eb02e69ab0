// A goal icon: a small picture of a collected piece that rises from its cell,
// hovers and flies to its goal on the HUD. The component sits on a UI object
// of the doober template and carries the flight's settings; the flight itself
// is the doober manager's task. Positions are screen pixels from the bottom
// left, y up, so that a hover offset upwards is a positive y.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"

namespace Cobbleton::Game::Common {

// The curves of the easing library by the numbers the doober template stores.
enum class EasingFunction : int {
    EaseInQuad = 0,
    EaseOutQuad,
    EaseInOutQuad,
    EaseInCubic,
    EaseOutCubic,
    EaseInOutCubic,
    EaseInQuart,
    EaseOutQuart,
    EaseInOutQuart,
    EaseInQuint,
    EaseOutQuint,
    EaseInOutQuint,
    EaseInSine,
    EaseOutSine,
    EaseInOutSine,
    EaseInExpo,
    EaseOutExpo,
    EaseInOutExpo,
    EaseInCirc,
    EaseOutCirc,
    EaseInOutCirc,
    Linear,
};

// From `start` to `end` at progress `value` (0 to 1) along the curve; a
// number the library does not know eases linearly.
float Ease(EasingFunction function, float start, float end, float value);

class Doober : public engine::Component {
public:
    engine::Ref<engine::ui::Image> image;
    float hoverTime = 0.65f;
    float travelTime = 0.35f;
    float hoverXMinimum = -50;
    float hoverXMaximum = 50;
    float hoverYMinimum = 40;
    float hoverYMaximum = 80;
    EasingFunction hoverEasingFunctionX = EasingFunction::EaseOutCubic;
    EasingFunction hoverEasingFunctionY = EasingFunction::EaseOutCubic;
    EasingFunction travelEasingFunctionX = EasingFunction::Linear;
    EasingFunction travelEasingFunctionY = EasingFunction::EaseInQuad;
    // The start is a screen position already (else a world position the camera converts).
    bool fromUI = false;
    // The target is a HUD element whose place on the screen is its position (else a world object).
    bool toUI = true;

    // Where the doober is on the screen, and putting it there.
    engine::Vector3 ScreenPosition() const;
    void SetScreenPosition(engine::Vector3 position);
};

// A point's place on the screen in the doobers' convention, through the main
// camera (z 0); the origin when there is no camera.
engine::Vector3 WorldToDooberScreen(engine::Vector3 world);
// The centre of a HUD element on the screen in the doobers' convention.
engine::Vector3 UiElementScreenPosition(const engine::SceneObject& element);

}  // namespace Cobbleton::Game::Common

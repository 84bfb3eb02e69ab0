/*
 * Sets an object's place in fixed steps along a triangle wave between maxOffset and zero; the
 * place is absolute, not added to where the object stood.
 */
#include "match3/tutorial/UIBackAndForth.h"

#include <cmath>

#include "engine/loop/Time.h"
#include "engine/types/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace Cobbleton::Game::Tutorial {

void UIBackAndForth::Start() { secondsElapsed = 0; }

void UIBackAndForth::FixedUpdate() {
    // A zero duration would make the remainder and the division below meaningless.
    if (singleCycleDuration <= 0) return;
    // The remainder carries over, so a step past the cycle's end loses no time.
    secondsElapsed =
        std::fmod(secondsElapsed + static_cast<float>(engine::Time::FixedDeltaTime()), singleCycleDuration);
    const float half = singleCycleDuration / 2;
    // With a cycle of 1 second, the factor is 1 at 0, 0.5 at 0.25, 0 at 0.5 and 0.5 again at 0.75.
    const engine::Vector3 offset = maxOffset * (std::abs(secondsElapsed - half) / half);
    // A UI element's place is its anchored position; a world object's its local position.
    if (auto* rt = GetObject().GetComponent<engine::ui::RectTransform>())
        rt->anchoredPosition = {offset.x, offset.y};
    else
        GetObject().GetTransform().localPosition = offset;
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<UIBackAndForth>("Cobbleton.Game.Tutorial.UIBackAndForth")
        .Field("maxOffset", &UIBackAndForth::maxOffset)
        .Field("singleCycleDuration", &UIBackAndForth::singleCycleDuration);
}

}  // namespace Cobbleton::Game::Tutorial

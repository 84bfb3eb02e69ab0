// The level scene's animator of goal icons: it flies a doober from a piece's
// cell to a HUD element, one frame-driven task per flight. The first manager
// to wake is the scene's; a second one removes its own object. (The meta
// game has an animator of its own for its currency icons.)
#pragma once

#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Coroutine.h"
#include "match3/doobers/Doober.h"

namespace Cobbleton::Game::Common {

class DooberManager : public engine::Component {
public:
    static DooberManager* instance();

    // Used when a flight is given no doober.
    engine::TemplateRef defaultDooberPrefab;

    void Awake() override;
    void OnDestroy() override;

    // Starts a flight from (x, y, z) to `target`; `completionBlock` runs when
    // it ends. A pooled doober flies itself; otherwise a copy of it (or of the
    // default template when it is null) flies and is destroyed on landing.
    // Without a sprite the doober keeps its own. Answers `delay`.
    float SpawnDoober(float x, float y, float z, engine::Ref<engine::SceneObject> target,
                      std::function<void()> completionBlock, float delay, Doober* doober,
                      std::optional<engine::render::Sprite> overrideSprite, bool isPooled);

    struct Flight {
        // The pooled doober that flies, or the one a copy is made of; none: a copy of `prefab`.
        engine::Ref<Doober> doober;
        engine::TemplateRef prefab;
        engine::Vector3 start;
        engine::Ref<engine::SceneObject> target;
        float delay = 0;
        std::function<void()> completionBlock;
        std::optional<engine::render::Sprite> sprite;
        bool fromUI = false;
        bool toUI = true;
        float hoverTime = 0;
        float travelTime = 0;
        float hoverXMinimum = 0;
        float hoverXMaximum = 0;
        float hoverYMinimum = 0;
        float hoverYMaximum = 0;
        EasingFunction hoverEasingFunctionX = EasingFunction::EaseOutCubic;
        EasingFunction hoverEasingFunctionY = EasingFunction::EaseOutCubic;
        EasingFunction travelEasingFunctionX = EasingFunction::Linear;
        EasingFunction travelEasingFunctionY = EasingFunction::EaseInQuad;
        bool isPooled = true;
    };
    // The flight: the wait, the hover to a random point near the start, then
    // the travel to the target, whose place is read every frame. A target
    // that goes away ends the flight at once; the completion runs either way.
    engine::Coroutine AnimateDoober(Flight flight);
};

}  // namespace Cobbleton::Game::Common

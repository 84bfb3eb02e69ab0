// The meta game's flying currency icons: a number of charges is split into
// tiers (one icon carries one tier's worth), and each icon rises from its
// start, hovers a moment and flies to its target, the next one a little
// later. The icon that carries the last charges runs the caller's block when
// it lands. Icons live under this object, which spans its canvas.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class DooberManager : public engine::Component {
public:
    static inline engine::Ref<DooberManager> instance;

    // Scene data: where the return flights after a won level start.
    engine::Ref<engine::SceneObject> d1TempM3VictoryStarTransform;
    engine::Ref<engine::SceneObject> d1TempM3VictoryCoinTransform;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    static std::vector<std::int32_t> DooberTierListForCharge(std::int32_t charge);
    // The centre of a UI element, in screen pixels (top left origin).
    static engine::Vector2 ScreenPositionOf(const engine::SceneObject& object);

    // Returns the delay reached. With no charges nothing flies and
    // `dooberBlock` never runs.
    float SpawnTieredDoobers(engine::Vector2 worldPosition, float delay, std::int32_t numCharges,
                             const std::vector<std::int32_t>& dooberTiers, engine::SceneObject* target,
                             float defaultScale, std::function<void()> dooberBlock, const std::string& sprite,
                             bool fromUI, float hoverTime, float travelTime, float hoverXMin, float hoverXMax,
                             float hoverYMin, float hoverYMax);

    // Icons started and not yet landed.
    std::size_t FlyingCount() const { return _flights.size(); }

private:
    struct Flight {
        engine::Ref<engine::SceneObject> icon;
        engine::Vector2 start, hover, target;  // in this object's rectangle, canvas units
        double startsAt = 0, hoverTime = 0, travelTime = 0;
        std::function<void()> landed;
    };

    engine::Vector2 ToLocal(engine::Vector2 screen) const;
    static void Place(Flight& flight, double now);

    std::vector<Flight> _flights;
    double _now = 0;
    std::mt19937 _random{20231};  // hover offsets: varied, and the same every run
};

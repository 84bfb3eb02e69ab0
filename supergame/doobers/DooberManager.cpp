/*
 * Splits an amount into icons and moves them over this object's rectangle. SpawnTieredDoobers
 * converts the screen positions with ToLocal, creates the icons and queues one flight for each;
 * Update then advances a private clock, positions the icons through Place and retires those that
 * have landed. Start times are on that same clock, so they can be compared only with _now.
 */
#include "supergame/doobers/DooberManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/loop/Time.h"
#include "engine/types/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace {

constexpr float kIconSize = 90;
constexpr double kSpacing = 0.15;  // seconds between two icons

engine::Vector2 Lerp(engine::Vector2 a, engine::Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

}  // namespace

void DooberManager::Awake() { instance = this; }

// Awake lets the newest manager take over the instance, so an older one destroyed later must not
// clear it.
void DooberManager::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

// The tiers run from large to small, as SpawnTieredDoobers needs, and end in 1 so that no charge
// is left over. For 300 charges the list gives 275, 12, 12 and 1: four icons.
std::vector<std::int32_t> DooberManager::DooberTierListForCharge(std::int32_t charge) {
    if (charge >= 500) return {425, 50, 15, 1};
    if (charge >= 300) return {275, 12, 1};
    if (charge >= 100) return {75, 12, 1};
    return {1};
}

engine::Vector2 DooberManager::ScreenPositionOf(const engine::SceneObject& object) {
    const auto rect = engine::ui::UiTree::ScreenRectOf(object);
    return {rect.x + rect.w / 2, rect.y + rect.h / 2};
}

// Screen y runs down from the top and local y runs up from the bottom left corner, so y is
// flipped. With a rectangle 640 wide shown as 1280 by 720 pixels at the origin, the scale is 2 and
// the pixel (400, 200) becomes (200, 260). A rectangle without width uses scale 1.
engine::Vector2 DooberManager::ToLocal(engine::Vector2 screen) const {
    const auto onScreen = engine::ui::UiTree::ScreenRectOf(GetObject());
    const auto local = engine::ui::RectOf(GetObject());
    const float scale = local.w > 0 && onScreen.w > 0 ? onScreen.w / local.w : 1;
    return {(screen.x - onScreen.x) / scale, (onScreen.y + onScreen.h - screen.y) / scale};
}

float DooberManager::SpawnTieredDoobers(engine::Vector2 worldPosition, float delay, std::int32_t numCharges,
                                        const std::vector<std::int32_t>& dooberTiers, engine::SceneObject* target,
                                        float defaultScale, std::function<void()> dooberBlock,
                                        const std::string& sprite, bool /*fromUI*/, float hoverTime, float travelTime,
                                        float hoverXMin, float hoverXMax, float hoverYMin, float hoverYMax) {
    // Start and target are both read off the screen, so a start in the
    // world and one in the UI land in the same place here.
    const engine::Vector2 start = ToLocal(worldPosition);
    // Without a target the icon flies back to where it started.
    const engine::Vector2 end = target ? ToLocal(ScreenPositionOf(*target)) : start;
    std::uniform_real_distribution<float> offsetX(hoverXMin, hoverXMax), offsetY(hoverYMin, hoverYMax);
    const std::size_t tiers = dooberTiers.size();
    const std::int32_t smallestTier = tiers ? dooberTiers.back() : 1;
    std::int32_t remaining = numCharges;
    for (std::size_t place = 0; place < tiers; ++place) {
        const std::int32_t tier = dooberTiers[place];
        // A tier of zero would never lower the remainder, and the loop below would not end.
        if (tier <= 0) continue;
        // Takes the largest tier as often as it fits. 100 charges over {75, 12, 1} leave 25, then
        // 13, then 1, then 0. The icons are scaled by 1.96, 1.4, 1.4 and 1 times defaultScale, and
        // only the fourth gets the block, because 0 is below the smallest tier.
        while (remaining >= tier) {
            remaining -= tier;
            engine::SceneObject* icon = engine::SceneObject::Create("Doober", &GetObject());
            auto* rect = icon->AddComponent<engine::ui::RectTransform>();
            rect->anchorMin = rect->anchorMax = {0, 0};
            const float scale = std::pow(1.4f, static_cast<float>(tiers - 1 - place)) * defaultScale;
            rect->sizeDelta = {kIconSize * scale, kIconSize * scale};
            auto* image = icon->AddComponent<engine::ui::Image>();
            image->sprite = sprite;
            if (sprite.empty()) image->color = {1.0f, 0.8f, 0.2f, 1.0f};
            Flight flight{icon,
                          start,
                          {start.x + offsetX(_random), start.y + offsetY(_random)},
                          end,
                          _now + delay,
                          hoverTime,
                          travelTime,
                          {}};
            // The icon after which fewer charges are left than the smallest tier carries the block.
            if (remaining < smallestTier) flight.landed = std::move(dooberBlock);
            // Placed at once, so an icon that still has a delay is hidden from the start and not
            // shown until its turn.
            Place(flight, _now);
            _flights.push_back(std::move(flight));
            delay += static_cast<float>(kSpacing);
        }
    }
    return delay;
}

void DooberManager::Place(Flight& flight, double now) {
    auto* rect = flight.icon ? flight.icon->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect) return;
    const double t = now - flight.startsAt;
    flight.icon->SetActive(t >= 0);
    // The rise is fast at first: halfway through the hover time the icon has covered 0.875 of the
    // way. A hover time of zero skips this leg once the flight has begun, and a travel time of
    // zero goes straight to the target.
    if (t < flight.hoverTime) {
        const float u = flight.hoverTime > 0 ? static_cast<float>(std::max(0.0, t) / flight.hoverTime) : 1;
        const float eased = 1 - (1 - u) * (1 - u) * (1 - u);  // ease-out cubic
        rect->anchoredPosition = Lerp(flight.start, flight.hover, eased);
    } else {
        const float u = flight.travelTime > 0 ? static_cast<float>((t - flight.hoverTime) / flight.travelTime) : 1;
        rect->anchoredPosition = Lerp(flight.hover, flight.target, std::min(1.0f, u));
    }
}

void DooberManager::Update() {
    _now += engine::Time::DeltaTime();
    // Landing blocks may start more flights: take the landed ones out first.
    std::vector<std::function<void()>> landed;
    for (auto it = _flights.begin(); it != _flights.end();) {
        // With a delay of 0.3, a hover of 0.5 and a travel of 1 second, the icon lands 1.8 seconds
        // after the spawn. The test uses time alone, so a flight whose icon is already gone still
        // ends and runs its block.
        if (_now - it->startsAt >= it->hoverTime + it->travelTime) {
            if (it->icon) engine::Destroy(it->icon.Get());
            if (it->landed) landed.push_back(std::move(it->landed));
            it = _flights.erase(it);
        } else {
            Place(*it, _now);
            ++it;
        }
    }
    for (auto& block : landed) block();
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<DooberManager>("DooberManager")
        .Field("d1TempM3VictoryStarTransform", &DooberManager::d1TempM3VictoryStarTransform)
        .Field("d1TempM3VictoryCoinTransform", &DooberManager::d1TempM3VictoryCoinTransform);
}

/*
 * Flies goal icons: SpawnDoober packs the request and a doober's settings into a Flight and starts
 * AnimateDoober, which waits, hovers and travels frame by frame. The flight holds its data by
 * value or by engine reference, because the doober and the target can go away between frames and
 * must be looked up again after each wait. The completion block runs at the end of the flight and
 * also when there is nothing to fly, so a caller counting on it is not left waiting.
 */
#include "match3/doobers/DooberManager.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/random/Random.h"
#include "engine/render/Screen.h"
#include "engine/types/TypeRegistry.h"
#include "match3/core/SceneInstance.h"

namespace Cobbleton::Game::Common {

namespace {

using Instance = Core::SceneInstance<DooberManager>;

// A piece outside the view starts from the nearest edge: on a screen 1080 wide, x 1200 becomes
// 1080 and x -40 becomes 0.
engine::Vector3 ClampedToScreen(engine::Vector3 point) {
    return {std::clamp(point.x, 0.0f, static_cast<float>(engine::render::Screen::Width())),
            std::clamp(point.y, 0.0f, static_cast<float>(engine::render::Screen::Height())), 0};
}

}  // namespace

DooberManager* DooberManager::instance() { return Instance::Get(); }

void DooberManager::Awake() { Instance::Claim(this); }

void DooberManager::OnDestroy() { Instance::Release(this); }

float DooberManager::SpawnDoober(float x, float y, float z, engine::Ref<engine::SceneObject> target,
                                 std::function<void()> completionBlock, float delay, Doober* doober,
                                 std::optional<engine::render::Sprite> overrideSprite, bool isPooled) {
    const Doober* settings = doober;
    if (!settings) {
        const engine::Template* prefab = defaultDooberPrefab.Empty() ? nullptr : defaultDooberPrefab.Load();
        // The settings are read from the template's root without instantiating it; the copy is
        // made only after the delay.
        settings = prefab ? prefab->Root().GetComponent<Doober>() : nullptr;
        // A template cannot fly itself.
        isPooled = false;
    }
    if (!settings) {
        engine::Log::Error("{0} has no doober to fly", ToString());
        // Runs at once, without waiting for the delay, since no flight will follow to call it.
        if (completionBlock) completionBlock();
        return delay;
    }
    // The doober's own picture is captured now, so a pooled doober whose image changes during the
    // delay still flies with this one.
    if (!overrideSprite && settings->image)
        if (const auto* own = settings->image->CurrentSprite()) overrideSprite = *own;
    Flight flight;
    // Exactly one of the two sources is set, and AnimateDoober tells by it what to copy.
    if (doober)
        flight.doober = doober;
    else
        flight.prefab = defaultDooberPrefab;
    flight.start = {x, y, z};
    flight.target = std::move(target);
    flight.delay = delay;
    flight.completionBlock = std::move(completionBlock);
    flight.sprite = std::move(overrideSprite);
    // Copied before the delay, so later changes to the doober, or its destruction, do not alter
    // the timing, ranges or curves of this flight.
    flight.fromUI = settings->fromUI;
    flight.toUI = settings->toUI;
    flight.hoverTime = settings->hoverTime;
    flight.travelTime = settings->travelTime;
    flight.hoverXMinimum = settings->hoverXMinimum;
    flight.hoverXMaximum = settings->hoverXMaximum;
    flight.hoverYMinimum = settings->hoverYMinimum;
    flight.hoverYMaximum = settings->hoverYMaximum;
    flight.hoverEasingFunctionX = settings->hoverEasingFunctionX;
    flight.hoverEasingFunctionY = settings->hoverEasingFunctionY;
    flight.travelEasingFunctionX = settings->travelEasingFunctionX;
    flight.travelEasingFunctionY = settings->travelEasingFunctionY;
    flight.isPooled = isPooled;
    // The flight is moved in by value because a coroutine keeps its parameters in its own frame; a
    // reference to this local would dangle after the return.
    StartCoroutine(AnimateDoober(std::move(flight)));
    return delay;
}

engine::Coroutine DooberManager::AnimateDoober(Flight flight) {
    co_await engine::WaitForSeconds{flight.delay};

    engine::Vector3 start = flight.start;
    // Converted after the wait, so the camera's view at take-off counts. A UI start is already in
    // pixels and is used as given, without clamping.
    if (!flight.fromUI) start = ClampedToScreen(WorldToDooberScreen(start));

    Doober* flying = nullptr;
    if (flight.isPooled) {
        // The pooled doober may have gone during the delay. Nothing is then shown, but the loops
        // below still run and the completion comes at its usual time.
        flying = flight.doober.Get();
    } else {
        engine::SceneObject* copy = nullptr;
        if (const Doober* source = flight.doober.Get())
            copy = engine::Instantiate(source->GetObject(), &GetObject());
        else if (const engine::Template* prefab = flight.prefab.Empty() ? nullptr : flight.prefab.Load())
            copy = engine::Instantiate(*prefab, &GetObject());
        flying = copy ? copy->GetComponent<Doober>() : nullptr;
    }
    // Frames pass between uses, so the doober is held by reference and looked up again on each
    // placement instead of through the raw pointer.
    const engine::Ref<Doober> doober(flying);
    auto place = [&doober](engine::Vector3 position) {
        if (Doober* d = doober.Get()) d->SetScreenPosition(position);
    };
    if (flying) {
        // No wait lies between making the copy and placing it, so it does not spend a frame at its
        // template's position.
        place(start);
        if (flight.sprite && flying->image) flying->image->SetSprite(*flight.sprite);
    }

    // Drawn once per flight, so icons from the same cell spread out. With the default ranges a
    // start at (300, 500) hovers to x 250 to 350 and y 540 to 580.
    const engine::Vector3 hover{start.x + engine::Random::Range(flight.hoverXMinimum, flight.hoverXMaximum),
                                start.y + engine::Random::Range(flight.hoverYMinimum, flight.hoverYMaximum), 0};

    // A hover time of 0 skips the loop, which also keeps the division below from seeing zero. With
    // 0.65 seconds, t 0.325 is progress 0.5. Progress stays below 1, and the travel then begins at
    // the exact hover point.
    for (double t = 0; t < flight.hoverTime && flight.target; t += engine::Time::DeltaTime()) {
        const float progress = static_cast<float>(t / flight.hoverTime);
        place({Ease(flight.hoverEasingFunctionX, start.x, hover.x, progress),
               Ease(flight.hoverEasingFunctionY, start.y, hover.y, progress), 0});
        co_await engine::NextFrame{};
    }
    for (double t = 0; t < flight.travelTime && flight.target; t += engine::Time::DeltaTime()) {
        // The loop condition has just tested the target with no wait in between, so it can be
        // dereferenced here; after the wait below it is tested again.
        const engine::SceneObject* target = flight.target.Get();
        const engine::Vector3 destination =
            flight.toUI ? UiElementScreenPosition(*target) : WorldToDooberScreen(target->Position());
        const float progress = static_cast<float>(t / flight.travelTime);
        place({Ease(flight.travelEasingFunctionX, hover.x, destination.x, progress),
               Ease(flight.travelEasingFunctionY, hover.y, destination.y, progress), 0});
        co_await engine::NextFrame{};
    }

    // A copy belongs to this flight and goes before the completion runs; a pooled doober is left
    // alive where it stopped, for reuse.
    if (!flight.isPooled)
        if (Doober* copy = doober.Get()) engine::Destroy(&copy->GetObject());
    if (flight.completionBlock) flight.completionBlock();
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<DooberManager>("Cobbleton.Game.Common.DooberManager")
        .Field("defaultDooberPrefab", &DooberManager::defaultDooberPrefab);
}

}  // namespace Cobbleton::Game::Common

// Tweens: an object's world position (straight or along a path), its scale or
// its rotation, or a plain value handed to a callback, eased from where it is
// to where it should be over scaled game time. The frame loop advances them
// once per frame after Update, so they are deterministic on the virtual clock.
//
// A tween keeps running while its target is inactive (pooled pieces finish
// their moves) and always calls its on-complete, except when it is cancelled
// or its target is destroyed: then it ends without touching the target or
// calling anything. A tween made during a frame takes its first step on the
// next frame. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/EaseType.h"

namespace engine {

class SceneObject;

using TweenId = std::uint64_t;

// What the Tweens calls return: the tween's id and setters for its options.
// The setters do nothing once the tween has ended.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(TweenId id) : _id(id) {}

    TweenId Id() const { return _id; }
    bool Valid() const { return _id != 0; }

    TweenHandle& SetEase(EaseType ease);
    // Seconds of game time before the tween starts; move, scale and rotate
    // read their start from the target when the delay is over.
    TweenHandle& SetDelay(double seconds);
    TweenHandle& SetOnComplete(std::function<void()> onComplete);

private:
    TweenId _id = 0;
};

class Tweens {
public:
    // World position to `to`.
    static TweenHandle Move(SceneObject& target, Vector3 to, double duration);
    // World position through `points` in order; step i takes `durations[i]`
    // seconds, from the point before (the target's position for the first)
    // to points[i], each step eased on its own. Both lists must be as long.
    static TweenHandle MovePath(SceneObject& target, std::vector<Vector3> points, std::vector<double> durations);
    // Local scale to `to`.
    static TweenHandle Scale(SceneObject& target, Vector3 to, double duration);
    // Local rotation about the view axis to `degrees`.
    static TweenHandle Rotate(SceneObject& target, float degrees, double duration);
    // A value from `from` to `to`, given to `onUpdate` every step (the last one
    // with exactly `to`). With a target the tween ends with the target and is
    // cancelled with it; without one it lives until it completes.
    static TweenHandle Value(SceneObject* target, float from, float to, double duration,
                             std::function<void(float)> onUpdate);

    // Ends a tween, or every tween of a target, without its on-complete.
    static void Cancel(TweenId id);
    static void Cancel(const SceneObject& target);
    static bool IsTweening(TweenId id);
    static bool IsTweening(const SceneObject& target);
    static std::size_t Count();

    // The frame loop's step, after Update, with the frame's scaled seconds.
    static void Advance(double deltaSeconds);
    static void Reset();
};

}  // namespace engine

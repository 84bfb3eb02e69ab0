// The cut-scene player on the root of a cut-scene template. This stand-in for
// a timeline director plays one clip of fixed length (scene data) on game
// time. When the clip ends the cut-scene stops: its object is destroyed, the
// asset handle it was started with is released, and then onTimelineStopped is
// raised, so a listener sees a finished, cleaned-up cut-scene.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/Component.h"
#include "engine/events/Event.h"

class TimelinePlayer : public engine::Component {
public:
    // Scene data: the clip's length in seconds of game time.
    double Duration = 1.0;

    // Raised when the clip starts playing.
    engine::Event<> played;
    // Raised after the stop, the destroy and the release.
    engine::Event<> onTimelineStopped;

    // Keeps `handle` (the load of this cut-scene's template) until the stop.
    void StartTimeline(engine::AssetHandle handle);
    bool IsPlaying() const { return _playing; }

private:
    void Stop();

    engine::AssetHandle _handle;
    bool _playing = false;
};

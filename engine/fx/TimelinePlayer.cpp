#include "engine/fx/TimelinePlayer.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<TimelinePlayer>("TimelinePlayer").Field("Duration", &TimelinePlayer::Duration);
}

void TimelinePlayer::StartTimeline(engine::AssetHandle handle) {
    if (_playing) {
        engine::Log::Warning("TimelinePlayer on {0} is already playing; StartTimeline ignored.", GetObject().Name());
        return;
    }
    _handle = std::move(handle);
    _playing = true;
    // A one-shot timed call: it pauses with the application, as the director's game-time clock does.
    InvokeRepeating([this] { Stop(); }, Duration, 0);
    played.Invoke();
}

void TimelinePlayer::Stop() {
    _playing = false;
    engine::Destroy(&GetObject());
    engine::Assets::Release(_handle);
    _handle.reset();
    // NOTE: the component is dead but its memory lasts until the end of the frame.
    onTimelineStopped.Invoke();
}

// Plays one clip at a time on its object: now, after a delay, once or looped,
// at a volume, muted or not. A source stops when its object goes inactive or
// it is disabled or destroyed, and when a clip that does not loop has played
// its length. Delays and lengths run on scaled game time, like the timed calls
// that usually follow a sound.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine::audio {

struct AudioClip;

class AudioSource : public Component {
public:
    std::string clip;  // a clip name (AudioClip.h)
    bool loop = false;
    float volume = 1;
    bool mute = false;
    bool playOnAwake = false;  // plays whenever the source is enabled

    void Play();
    void PlayDelayed(double seconds);
    void Stop();
    // From the call to Play (or the end of the delay) until the clip ends or the source stops.
    bool IsPlaying() const;
    // The clip the source would play, or null when `clip` names none.
    const AudioClip* Clip() const;
    // Applies a changed `volume` or `mute` to a sound already playing, and
    // notes the change in the record ("volume").
    void ApplyVolume();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The mixer's view: the frame step and whether the source still needs it.
    struct Access {
        static void Advance(AudioSource& source, double now);
        static bool Busy(const AudioSource& source) { return source._state != State::Stopped; }
        // The sound switch changed: the device's volume follows, the record stays as it is.
        static void Reapply(AudioSource& source) { source.SetDeviceVolume(); }
    };

private:
    friend struct Access;
    void Begin(double now);
    float EffectiveVolume() const;
    void SetDeviceVolume();
    enum class State { Stopped, Scheduled, Playing };
    State _state = State::Stopped;
    double _startAt = 0;  // game time (Scheduled)
    double _endAt = 0;    // game time (Playing, not looping)
    int _channel = -1;    // the device's channel while playing, -1 when silent
    const AudioClip* _playing = nullptr;
};

}  // namespace engine::audio

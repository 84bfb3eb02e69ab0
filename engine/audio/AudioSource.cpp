/*
 * Runs each source as a small state machine: Stopped, Scheduled while a delay runs, then Playing.
 * Playing a clip stops the previous sound, hands the source to the mixer and begins at once or
 * waits for the frame step to find the start time reached. The frame step also ends clips that do
 * not loop, by comparing game time with a computed end, so timing works without a device channel.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/detail/Mixer.h"
#include "engine/loop/Time.h"
#include "engine/render/Renderer.h"
#include "engine/types/TypeRegistry.h"

namespace engine::audio {

namespace {
// Lets a time that falls short of its target only by floating-point rounding count as reached,
// instead of waiting another frame.
constexpr double kTimeSlack = 1e-9;
}

const AudioClip* AudioSource::Clip() const { return clip.empty() ? nullptr : AudioClips::Find(clip); }

float AudioSource::EffectiveVolume() const { return mute || Audio::SoundMuted() ? 0.0f : volume; }

void AudioSource::Play() { PlayDelayed(0); }

// Does nothing on an inactive or disabled source. Otherwise the current sound stops even if the
// new clip turns out to be missing. A negative delay counts as zero.
void AudioSource::PlayDelayed(double seconds) {
    if (!IsActiveAndEnabled()) return;
    Stop();
    if (!Clip()) return;
    _startAt = Time::TimeSinceStart() + std::max(0.0, seconds);
    _state = State::Scheduled;
    detail::Mixer::Track(this);
    // Without a delay the sound begins inside this call, not at the next frame step.
    if (seconds <= 0) Begin(Time::TimeSinceStart());
}

void AudioSource::Begin(double now) {
    // Looked up again because `clip` may have changed during the delay.
    const AudioClip* c = Clip();
    if (!c) {
        _state = State::Stopped;
        return;
    }
    _playing = c;
    _state = State::Playing;
    // Counted from the actual start, not the planned one: a 0.5 second clip due at 2.0 but begun
    // at 2.01 ends at 2.51.
    _endAt = now + c->length;
    _channel = detail::Mixer::PlayOnChannel(*c, loop, EffectiveVolume(), this);
    detail::Mixer::Note(
        {now, "play", c->name, volume, loop, mute || Audio::SoundMuted(), render::ObjectPath(GetObject()), 0});
}

// Cancelling a sound still waiting for its delay leaves no "stop" entry, as it never had a "play"
// one.
void AudioSource::Stop() {
    if (_state == State::Stopped) return;
    const bool wasPlaying = _state == State::Playing;
    _state = State::Stopped;
    detail::Mixer::HaltChannel(_channel, this);
    _channel = -1;
    if (wasPlaying && _playing)
        detail::Mixer::Note({Time::TimeSinceStart(), "stop", _playing->name, volume, loop, mute || Audio::SoundMuted(),
                             render::ObjectPath(GetObject()), 0});
    _playing = nullptr;
}

bool AudioSource::IsPlaying() const { return _state == State::Playing; }

void AudioSource::ApplyVolume() {
    if (_state != State::Playing || !_playing) return;
    SetDeviceVolume();
    detail::Mixer::Note({Time::TimeSinceStart(), "volume", _playing->name, volume, loop, mute || Audio::SoundMuted(),
                         render::ObjectPath(GetObject()), 0});
}

void AudioSource::SetDeviceVolume() {
    if (_state == State::Playing) detail::Mixer::SetChannelVolume(_channel, this, EffectiveVolume());
}

// Runs on each enable, so switching the source off and on restarts the clip from its beginning.
void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Access::Advance(AudioSource& s, double now) {
    if (s._state == State::Scheduled && now + kTimeSlack >= s._startAt) {
        s.Begin(now);
        return;
    }
    // `loop` is read every step, so clearing it on a sound already past its first length ends it
    // at the next step. A natural end adds nothing to the record.
    if (s._state == State::Playing && !s.loop && now + kTimeSlack >= s._endAt) {
        // Played out: the device's channel is free already or about to be.
        detail::Mixer::HaltChannel(s._channel, &s);
        s._channel = -1;
        s._state = State::Stopped;
        s._playing = nullptr;
    }
}

ENGINE_REGISTER_TYPES {
    RegisterComponent<AudioSource>("Engine.Audio.AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace engine::audio

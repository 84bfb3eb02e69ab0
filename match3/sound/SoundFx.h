// One pooled sound object: it plays a clip once (or looped, for one clip
// length) and then goes back to its pool on its own, 0.1 s after the clip's
// end. The return is a task of the object, so a sound sent back early (a
// stopped sound) takes its pending return with it and cannot cut short the
// next sound the object plays.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Coroutine.h"

namespace engine::audio {
class AudioSource;
struct AudioClip;
}  // namespace engine::audio

namespace Cobbleton::Core {

class SoundFx : public engine::Component {
public:
    engine::Ref<engine::audio::AudioSource> audioSource;

    void Awake() override;

    void Play(const engine::audio::AudioClip* clip, bool loop, float volume);
    void PlayDelayed(const engine::audio::AudioClip* clip, float delay, bool loop, float volume);
    void DisableSoundFx();

private:
    engine::Coroutine ReturnAfter(double seconds);
    engine::CoroutineHandle _return;
};

}  // namespace Cobbleton::Core

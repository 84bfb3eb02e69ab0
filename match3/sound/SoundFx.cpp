#include "match3/sound/SoundFx.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/types/TypeRegistry.h"
#include "match3/pools/ObjectPool.h"

namespace Cobbleton::Core {

namespace {
// The object stays out a little past the clip, so the clip's end is never cut.
constexpr double kReturnSlack = 0.1;
}  // namespace

void SoundFx::Awake() { audioSource = GetObject().GetComponent<engine::audio::AudioSource>(); }

void SoundFx::Play(const engine::audio::AudioClip* clip, bool loop, float volume) {
    PlayDelayed(clip, 0, loop, volume);
}

void SoundFx::PlayDelayed(const engine::audio::AudioClip* clip, float delay, bool loop, float volume) {
    engine::audio::AudioSource* source = audioSource.Get();
    if (!clip || !source) return;
    source->clip = clip->name;
    source->loop = loop;
    source->volume = volume;
    if (delay > 0)
        source->PlayDelayed(delay);
    else
        source->Play();
    // NOTE: looping sounds are sent back too, so a loop lasts one clip length
    // unless something stops it first.
    _return.Stop();
    _return = StartCoroutine(ReturnAfter(clip->length + std::max(0.0f, delay) + kReturnSlack));
}

void SoundFx::DisableSoundFx() {
    _return.Stop();
    const PooledObject* pooled = GetObject().GetComponent<PooledObject>();
    if (pooled && pooled->pool)
        pooled->pool->ReturnObject(&GetObject());
    else
        GetObject().SetActive(false);
}

engine::Coroutine SoundFx::ReturnAfter(double seconds) {
    co_await engine::WaitForSeconds{seconds};
    DisableSoundFx();
}

ENGINE_REGISTER_TYPES { engine::RegisterComponent<SoundFx>("Cobbleton.Core.SoundFx"); }

}  // namespace Cobbleton::Core

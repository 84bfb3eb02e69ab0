#include "match3/sound/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/types/TypeRegistry.h"
#include "match3/core/SceneInstance.h"

namespace Cobbleton::Core {

SoundManager* SoundManager::instance() { return Core::SceneInstance<SoundManager>::Get(); }

void SoundManager::Awake() {
    if (!Core::SceneInstance<SoundManager>::Claim(this)) return;
}

void SoundManager::OnDestroy() { Core::SceneInstance<SoundManager>::Release(this); }

void SoundManager::AddSounds(const std::vector<std::string>& clips) { nameToSound.insert(clips.begin(), clips.end()); }

void SoundManager::RemoveSounds(const std::vector<std::string>& clips) {
    for (const auto& clip : clips) nameToSound.erase(clip);
}

void SoundManager::PlaySound(const std::string& name, bool loop, float volume) {
    if (!nameToSound.contains(name)) return;
    engine::audio::AudioSource* source = nullptr;
    for (auto* candidate : GetObject().GetComponentsInChildren<engine::audio::AudioSource>())
        if (!candidate->IsPlaying()) {
            source = candidate;
            break;
        }
    if (!source)
        source = engine::SceneObject::Create("SoundFx", &GetObject())->AddComponent<engine::audio::AudioSource>();
    source->clip = name;
    source->loop = loop;
    source->volume = volume;
    source->Play();
}

ENGINE_REGISTER_TYPES { engine::RegisterComponent<SoundManager>("Cobbleton.Core.SoundManager"); }

}  // namespace Cobbleton::Core

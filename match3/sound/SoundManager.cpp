/*
 * Resolves effect names to clips and plays each one on an object borrowed from the pool beside it,
 * whose SoundFx later sends the object back. Awake claims the single slot and finds the pool, and
 * Start then registers the scene's own clips and looks up the music. The sound switch is read from
 * the preferences at each play request, so a change counts from the next effect on. The music
 * switch also has to reach the source that is already playing, which MuteMusic does.
 */
#include "match3/sound/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/Prefs.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/types/TypeRegistry.h"
#include "match3/core/SceneInstance.h"
#include "match3/pools/ObjectPool.h"
#include "match3/sound/BackgroundMusic.h"
#include "match3/sound/SoundFx.h"

namespace Cobbleton::Core {

namespace {

// Anything but 1 is off, and a switch never written reads as off: the puzzle
// manager writes both as on when it first meets a device.
bool SwitchOn(const char* key) { return engine::Prefs::GetInt(key, 0) == 1; }

}  // namespace

SoundManager* SoundManager::instance() { return SceneInstance<SoundManager>::Get(); }

void SoundManager::Awake() {
    if (!SceneInstance<SoundManager>::Claim(this)) return;
    if (!GetObject().Parent()) GetObject().KeepAcrossSceneLoads();
    soundPool = GetObject().GetComponent<ObjectPool>();
}

void SoundManager::Start() {
    AddSounds(sounds);
    // Without an object of this name bgMusic stays empty, and the music switch then only stores
    // its preference, which BackgroundMusic reads when it starts.
    if (engine::SceneObject* music = engine::SceneManager::FindObject("BackgroundMusic"))
        bgMusic = music->GetComponent<BackgroundMusic>();
}

void SoundManager::OnDestroy() { SceneInstance<SoundManager>::Release(this); }

void SoundManager::AddSounds(const std::vector<std::string>& clips) {
    for (const std::string& name : clips) {
        if (nameToSound.contains(name)) {
            engine::Log::Error("Sound manager {0}: a second clip was added under the name '{1}'; the first stays",
                               Name(), name);
            continue;
        }
        // A missing clip file has been warned about by the loader and stays unregistered.
        if (const engine::audio::AudioClip* clip = engine::audio::AudioClips::Find(name)) nameToSound[name] = clip;
    }
}

// Erases by name, whichever list added it; a name that is not registered is passed over. Effects
// already playing are not stopped.
void SoundManager::RemoveSounds(const std::vector<std::string>& clips) {
    for (const std::string& name : clips) nameToSound.erase(name);
}

void SoundManager::PlaySound(const std::string& name, bool loop, float volume) {
    auto found = nameToSound.find(name);
    if (found == nameToSound.end()) return;
    PlaySound(found->second, loop, volume);
}

void SoundManager::PlaySound(const engine::audio::AudioClip* clip, bool loop, float volume) {
    if (!IsSoundEnabled() || !clip || !soundPool) return;
    engine::SceneObject* object = soundPool->GetObject();
    // An effect is simply dropped when the pool has no object to give.
    if (!object) return;
    // SoundFx is what sends an object back after its clip, so one without it has to be returned
    // here or it would stay out of the pool.
    if (auto* fx = object->GetComponent<SoundFx>())
        fx->Play(clip, loop, volume);
    else
        soundPool->ReturnObject(object);
}

// The switch is read now, not when the delay runs out. The pooled object is taken for the whole
// wait: a 2 s clip delayed by 0.5 s keeps it out for 2.6 s, counting the 0.1 s of slack in
// SoundFx.
void SoundManager::PlaySoundDelayed(const std::string& name, float delay, bool loop, float volume) {
    if (!IsSoundEnabled() || !soundPool) return;
    auto found = nameToSound.find(name);
    if (found == nameToSound.end()) return;
    engine::SceneObject* object = soundPool->GetObject();
    if (!object) return;
    if (auto* fx = object->GetComponent<SoundFx>())
        fx->PlayDelayed(found->second, delay, loop, volume);
    else
        soundPool->ReturnObject(object);
}

// Searches only active objects below this one, since an idle pooled object still carries the name
// of its last clip and would be returned a second time. Each active effect with this clip is
// stopped, not just the newest.
void SoundManager::StopSound(const std::string& name) {
    // Collected first: each return deactivates an object under the walk.
    const std::vector<SoundFx*> playing = GetObject().GetComponentsInChildren<SoundFx>(engine::Inactive::Exclude);
    std::vector<engine::Ref<SoundFx>> matching;
    for (SoundFx* fx : playing)
        if (fx->audioSource && fx->audioSource->clip == name) matching.emplace_back(fx);
    // The references are tested again because returning one object may affect another in the list.
    for (auto& fx : matching)
        if (fx) fx->DisableSoundFx();
}

bool SoundManager::IsSoundEnabled() { return SwitchOn(SoundEnabledKey); }
bool SoundManager::IsMusicEnabled() { return SwitchOn(MusicEnabledKey); }

void SoundManager::SetSoundEnabled(bool enabled) { engine::Prefs::SetInt(SoundEnabledKey, enabled ? 1 : 0); }

void SoundManager::SetMusicEnabled(bool enabled) {
    engine::Prefs::SetInt(MusicEnabledKey, enabled ? 1 : 0);
    MuteMusic(!enabled);
}

// Counts on a stored 0 or 1, which 1 - value swaps. A switch never written reads as 0, so its
// first toggle turns sound on.
void SoundManager::ToggleSound() {
    engine::Prefs::SetInt(SoundEnabledKey, 1 - engine::Prefs::GetInt(SoundEnabledKey, 0));
}

void SoundManager::ToggleMusic() {
    const int now = 1 - engine::Prefs::GetInt(MusicEnabledKey, 0);
    engine::Prefs::SetInt(MusicEnabledKey, now);
    MuteMusic(now == 0);
}

void SoundManager::MuteMusic(bool muted) {
    BackgroundMusic* music = bgMusic.Get();
    engine::audio::AudioSource* source = music ? music->audioSource.Get() : nullptr;
    if (!source) return;
    source->mute = muted;
    // Unlike in BackgroundMusic::Start, the source may already be playing here, so the new mute is
    // applied to it at once.
    source->ApplyVolume();
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<SoundManager>("Cobbleton.Core.SoundManager").Field("sounds", &SoundManager::sounds);
}

}  // namespace Cobbleton::Core

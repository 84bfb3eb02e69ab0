/*
 * Sets up the run's one music source in Awake and starts it in Start. The slot is claimed first,
 * so a later copy stops there and never looks up a source, which leaves its Start with nothing to
 * play.
 */
#include "match3/sound/BackgroundMusic.h"

#include "engine/audio/AudioSource.h"
#include "engine/io/Prefs.h"
#include "engine/types/TypeRegistry.h"
#include "match3/core/SceneInstance.h"
#include "match3/sound/SoundManager.h"

namespace Cobbleton::Core {

BackgroundMusic* BackgroundMusic::instance() { return SceneInstance<BackgroundMusic>::Get(); }

void BackgroundMusic::Awake() {
    if (!SceneInstance<BackgroundMusic>::Claim(this)) return;
    if (!GetObject().Parent()) GetObject().KeepAcrossSceneLoads();
    audioSource = GetObject().GetComponent<engine::audio::AudioSource>();
}

void BackgroundMusic::Start() {
    engine::audio::AudioSource* source = audioSource.Get();
    if (!source) return;
    // The source plays even when muted, so switching music on later only has to lift the mute. A
    // switch never written reads as 0 and mutes too.
    if (engine::Prefs::GetInt(SoundManager::MusicEnabledKey, 0) == 0) source->mute = true;
    source->Play();
}

void BackgroundMusic::OnDestroy() { SceneInstance<BackgroundMusic>::Release(this); }

ENGINE_REGISTER_TYPES { engine::RegisterComponent<BackgroundMusic>("Cobbleton.Core.BackgroundMusic"); }

}  // namespace Cobbleton::Core
